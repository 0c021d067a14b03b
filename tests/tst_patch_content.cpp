#include "patch0613/PatchContent.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Patch0613;

namespace {

const QString Designation = QStringLiteral("Previously designated as ");

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

const EditStep &step(int number)
{
    return EditSteps.at(static_cast<std::size_t>(number - 1));
}

QString note(int number)
{
    return text(step(number).note);
}

bool isRename(StepForm form)
{
    return form == StepForm::RenameWithDesignation || form == StepForm::RenameThenNote
        || form == StepForm::RenameOnly;
}

bool writesNote(StepForm form)
{
    return form == StepForm::RenameThenNote || form == StepForm::NoteOnly;
}

QString panelOf(const EditStep &s)
{
    return text(s.taxaTable).chopped(4);
}

} // namespace

class TestPatchContent : public QObject {
    Q_OBJECT

private slots:
    void stepsCarryWhatTheirFormNeeds();
    void stepsPerPanel_data();
    void stepsPerPanel();
    void notesGoToThePanelsOwnNotesTable();
    void notesAreOneParagraphOfBoundedLength();
    void quotedNotes_data();
    void quotedNotes();
    void renameNotesNameTheOldDesignation_data();
    void renameNotesNameTheOldDesignation();
    void onlyStep35OfTheLookupNotesBeginsWithADesignation();
    void doubleBlanksOnlyWhereTheDataHasThem();
    void notesKeepTheirUnusualCharacters_data();
    void notesKeepTheirUnusualCharacters();
    void groupsAreContiguousPanelBlocks();
    void progressAfterEachGroup();
    void panelsAreStampedInTheOrderTheirGroupsRun();
    void probabilityEditAssignsTheQdRowInColumnOrder();
    void probabilityValuesGiveTheKnownLikelihood();
};

void TestPatchContent::stepsCarryWhatTheirFormNeeds()
{
    int renames = 0, designations = 0, lookups = 0, notes = 0;
    for (std::size_t i = 0; i < EditSteps.size(); ++i) {
        const EditStep &s = EditSteps[i];
        QCOMPARE(s.number, int(i) + 1);
        QCOMPARE(s.newName != nullptr, isRename(s.form));
        QCOMPARE(s.note != nullptr, writesNote(s.form));
        QCOMPARE(s.notesTable != nullptr, writesNote(s.form));
        QVERIFY(text(s.taxaTable).endsWith(QLatin1String("BASE")));
        // Names go between double quotes in the lookup and are compared whole.
        for (const char *name : {s.name, s.newName}) {
            if (!name)
                continue;
            const QString n = text(name);
            QVERIFY2(!n.isEmpty() && n == n.trimmed() && !n.contains(QLatin1Char('"')), name);
        }
        if (s.newName)
            QVERIFY(text(s.newName) != text(s.name));
        renames += isRename(s.form);
        designations += s.form == StepForm::RenameWithDesignation;
        lookups += s.form == StepForm::NoteOnly || s.form == StepForm::PresenceCheck;
        notes += s.note != nullptr;
    }
    QCOMPARE(renames, 34);
    QCOMPARE(designations, 9);
    QCOMPARE(lookups, 22);
    QCOMPARE(notes, 44);
    QCOMPARE(EditSteps.back().form, StepForm::PresenceCheck);
    QCOMPARE(text(EditSteps.back().taxaTable), QStringLiteral("VBASE"));
    QCOMPARE(text(EditSteps.back().name), QStringLiteral("C. dubliniensis"));
}

void TestPatchContent::stepsPerPanel_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QList<int>>("forms"); // A, B, C, D, E

    QTest::newRow("TLW") << "TLW" << QList<int>{3, 4, 0, 2, 0};
    QTest::newRow("GKM") << "GKM" << QList<int>{2, 3, 1, 1, 0};
    QTest::newRow("ZH") << "ZH" << QList<int>{3, 5, 0, 0, 0};
    QTest::newRow("WB") << "WB" << QList<int>{0, 3, 0, 0, 0};
    QTest::newRow("JUV") << "JUV" << QList<int>{1, 5, 0, 2, 0};
    QTest::newRow("MYX") << "MYX" << QList<int>{0, 2, 0, 4, 0};
    QTest::newRow("LF") << "LF" << QList<int>{0, 0, 1, 3, 0};
    QTest::newRow("RZE") << "RZE" << QList<int>{0, 1, 0, 2, 0};
    QTest::newRow("QD") << "QD" << QList<int>{0, 0, 0, 7, 0};
    QTest::newRow("V") << "V" << QList<int>{0, 0, 0, 0, 1};
    QTest::newRow("all") << QString() << QList<int>{9, 23, 2, 21, 1};
}

void TestPatchContent::stepsPerPanel()
{
    QFETCH(QString, panel);
    QFETCH(QList<int>, forms);

    QList<int> counted(5, 0); // StepForm lists A to E in that order
    for (const EditStep &s : EditSteps) {
        if (panel.isEmpty() || panelOf(s) == panel)
            ++counted[static_cast<int>(s.form)];
    }
    QCOMPARE(counted, forms);
}

void TestPatchContent::notesGoToThePanelsOwnNotesTable()
{
    for (const EditStep &s : EditSteps) {
        if (!s.notesTable)
            continue;
        const QString expected = s.number == 55 ? QStringLiteral("QDInfo") : panelOf(s) + QLatin1String("INFO");
        QCOMPARE(text(s.notesTable), expected);
    }
}

void TestPatchContent::notesAreOneParagraphOfBoundedLength()
{
    QHash<QString, QList<int>> stepsByNote;
    for (const EditStep &s : EditSteps) {
        if (!s.note)
            continue;
        const QByteArray bytes(s.note);
        QVERIFY2(bytes.size() >= 79 && bytes.size() <= 235, s.note);
        QVERIFY2(!bytes.contains('\r') && !bytes.contains('\n'), s.note);
        QVERIFY2(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7f; }),
                 s.note);
        stepsByNote[text(s.note)].append(s.number);
    }
    // One text serves two taxa; every other note is the taxon's own.
    for (const QList<int> &numbers : std::as_const(stepsByNote)) {
        if (numbers.size() > 1)
            QCOMPARE(numbers, (QList<int>{22, 23}));
    }
    QCOMPARE(stepsByNote.size(), 43);
}

void TestPatchContent::quotedNotes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    const QString haemophilus = QStringLiteral(
        "Previously designated as H. aphrophilus and H. paraphrophilus. Occurs as a normal member "
        "of the oral cavity flora. Occasionally isolated from endocarditis.");

    QTest::newRow("12, shortest") << 12
        << QStringLiteral("Previously designated as L. minutis. May be isolated from abscesses and wounds.");
    QTest::newRow("13, designation not first") << 13 << QStringLiteral(
        "Normal habitat is the oral cavity. Previously designated as Arachnia propionicus; reassigned "
        "to Propionibacterium as P. propionicum. May cause actinomycosis and lacrimal canaliculitis.");
    QTest::newRow("22, shared") << 22 << haemophilus;
    QTest::newRow("23, shared") << 23 << haemophilus;
    QTest::newRow("26, grave accent and apostrophe") << 26 << QStringLiteral(
        "Previously designated as Ent. Sakazakii. Recovered from foods. Rare clinical isolate "
        "associated primarily with neonatal infections. Produces a yellow pigment and has been "
        "designated as `yellow-pigmented' E. cloacae.");
    QTest::newRow("35, designation without rename") << 35 << QStringLiteral(
        "Previously designated as DNA homology group 3452A. Phenotypically very similar to Para. "
        "distasonis. Member of the B.fragilis group. Isolated from human feces and occasionally from "
        "clinical specimens.");
    QTest::newRow("55, QDInfo") << 55 << QStringLiteral(
        "Isolated from soil and water in restricted geographical regions. Causative agent of "
        "melioidosis in humans and animals. Pseudomallei group. Phenotypically similar to Burk. "
        "mallei which is nonmotile.");
}

void TestPatchContent::quotedNotes()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(note(number), expected);
}

void TestPatchContent::renameNotesNameTheOldDesignation_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("first");

    // The sentence is the note's own wording, which differs from the old name in these steps.
    const QHash<int, QString> ownWording = {
        {13, QStringLiteral("Previously designated as Arachnia propionicus;")},
        {15, QStringLiteral("Previously designated as Ps. Hydrogenalis.")},
        {16, QStringLiteral("Previously designated as Peptostreptococcus indolicus.")},
        {18, QStringLiteral("Previously designated as Ps. Micros.")},
        {22, QStringLiteral("Previously designated as H. aphrophilus and H. paraphrophilus.")},
        {23, QStringLiteral("Previously designated as H. aphrophilus and H. paraphrophilus.")},
        {25, QStringLiteral("Previously designated as Ent. Intermedium.")},
        {26, QStringLiteral("Previously designated as Ent. Sakazakii.")},
    };
    for (const EditStep &s : EditSteps) {
        if (s.form != StepForm::RenameThenNote)
            continue;
        const QString sentence =
            ownWording.value(s.number, Designation + text(s.name) + QLatin1Char('.'));
        QTest::addRow("step %d", s.number) << s.number << sentence << (s.number != 13 && s.number != 32);
    }
}

void TestPatchContent::renameNotesNameTheOldDesignation()
{
    QFETCH(int, number);
    QFETCH(QString, sentence);
    QFETCH(bool, first);

    if (first) {
        QVERIFY2(note(number).startsWith(sentence + QLatin1Char(' ')), qPrintable(note(number)));
    } else {
        QVERIFY(!note(number).startsWith(Designation));
        QVERIFY2(note(number).contains(QLatin1String(". ") + sentence + QLatin1Char(' ')),
                 qPrintable(note(number)));
    }
}

void TestPatchContent::onlyStep35OfTheLookupNotesBeginsWithADesignation()
{
    QList<int> designated;
    for (const EditStep &s : EditSteps) {
        if (s.form == StepForm::NoteOnly && text(s.note).startsWith(Designation))
            designated.append(s.number);
    }
    QCOMPARE(designated, QList<int>{35});
}

void TestPatchContent::doubleBlanksOnlyWhereTheDataHasThem()
{
    QList<int> withDoubleBlank;
    for (const EditStep &s : EditSteps) {
        if (s.note && text(s.note).contains(QLatin1String("  ")))
            withDoubleBlank.append(s.number);
    }
    QCOMPARE(withDoubleBlank, (QList<int>{43, 54}));
}

void TestPatchContent::notesKeepTheirUnusualCharacters_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("fragment");

    QTest::newRow("43, two blanks") << 43 << QStringLiteral("Agro. tumefaciens  or CDC group Vd-3.");
    QTest::newRow("54, two blanks") << 54 << QStringLiteral("S.anginosus  however most laboratories");
    QTest::newRow("40, ampersand") << 40 << QStringLiteral("CDC Group A(1&2)");
}

void TestPatchContent::notesKeepTheirUnusualCharacters()
{
    QFETCH(int, number);
    QFETCH(QString, fragment);
    QVERIFY2(note(number).contains(fragment), qPrintable(note(number)));
}

void TestPatchContent::groupsAreContiguousPanelBlocks()
{
    std::size_t next = 0;
    for (std::size_t g = 0; g < EditGroups.size(); ++g) {
        const EditGroup &group = EditGroups[g];
        QCOMPARE(group.number, int(g) + 1);
        QCOMPARE(group.stampAfter, group.number <= 8);
        const std::size_t first = next;
        while (next < EditSteps.size() && EditSteps[next].group == group.number) {
            QCOMPARE(panelOf(EditSteps[next]), text(group.panelCode));
            ++next;
        }
        QVERIFY2(next > first, qPrintable(QStringLiteral("group %1 is empty").arg(group.number)));
    }
    QCOMPARE(next, EditSteps.size());
}

void TestPatchContent::progressAfterEachGroup()
{
    // One progress unit per taxon edited; the presence check is not counted.
    QList<int> progress;
    int counter = 25;
    for (const EditGroup &group : EditGroups) {
        if (group.number == 17)
            break;
        for (const EditStep &s : EditSteps)
            counter += s.group == group.number && s.form != StepForm::PresenceCheck;
        progress.append(counter);
    }
    QCOMPARE(progress, (QList<int>{32, 38, 46, 49, 55, 57, 58, 59, 61, 62, 65, 71, 73, 75, 79, 80}));
}

void TestPatchContent::panelsAreStampedInTheOrderTheirGroupsRun()
{
    // QD before group 1, then each panel after its rename group, V last.
    QStringList expectedOrder{QStringLiteral("QD")};
    for (const EditGroup &group : EditGroups) {
        if (group.stampAfter)
            expectedOrder.append(text(group.panelCode));
    }
    expectedOrder.append(text(EditGroups.back().panelCode));

    QStringList order;
    for (const PanelStamp &stamp : PanelStamps) {
        const QString code = text(stamp.panelCode);
        order.append(code);
        QCOMPARE(text(stamp.selectSql), QLatin1String("Select * from Panels where panelcode='") + code + QLatin1Char('\''));
        QVERIFY(QDate::fromString(text(stamp.lastUpdated), QStringLiteral("MM/dd/yyyy")).isValid());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$")).match(text(stamp.dbVersion)).hasMatch());
        const bool v = code == QLatin1String("V");
        QCOMPARE(text(stamp.lastUpdated), v ? QStringLiteral("10/22/2009") : QStringLiteral("06/18/2013"));
        QCOMPARE(text(stamp.dbVersion), v ? QStringLiteral("2.09") : QStringLiteral("6.13"));
    }
    QCOMPARE(order, expectedOrder);
}

void TestPatchContent::probabilityEditAssignsTheQdRowInColumnOrder()
{
    const QStringList columns{
        QStringLiteral("TAXA"), QStringLiteral("ADH"), QStringLiteral("TRD"), QStringLiteral("EST"),
        QStringLiteral("PHS"), QStringLiteral("NAG"), QStringLiteral("\u00e0GLU"), QStringLiteral("\u00e1GLU"),
        QStringLiteral("ONPG"), QStringLiteral("URE"), QStringLiteral("GLU"), QStringLiteral("PRO"),
        QStringLiteral("PYR"), QStringLiteral("GGT"), QStringLiteral("TRY"), QStringLiteral("BANA"),
        QStringLiteral("IND"), QStringLiteral("NO3"), QStringLiteral("OXI"), QStringLiteral("FREQ")};
    QStringList assigned;
    for (const FieldValue &value : ProbabilityEditValues)
        assigned.append(text(value.column));
    QCOMPARE(assigned, columns);

    const FieldValue &taxa = ProbabilityEditValues.front();
    QCOMPARE(taxa.kind, ValueKind::Text);
    QCOMPARE(text(taxa.text), text(step(55).name));
    QCOMPARE(QByteArray(ProbabilityEditSql), QByteArray("Select * from QDBASE where ID = 62"));

    // Whole numbers go over as 16-bit integers, fractions as doubles.
    for (std::size_t i = 1; i < ProbabilityEditValues.size(); ++i) {
        const FieldValue &value = ProbabilityEditValues[i];
        QVERIFY(!value.text);
        const bool whole = std::floor(value.number) == value.number;
        QCOMPARE(value.kind, whole ? ValueKind::Integer16 : ValueKind::Double);
        QVERIFY(!whole || std::fabs(value.number) <= 32767);
    }
    QCOMPARE(ProbabilityEditValues.back().number, 2500.0);
}

void TestPatchContent::probabilityValuesGiveTheKnownLikelihood()
{
    // The more likely outcome of each test, in column order.
    const QList<double> expectedFactors{0.89, 0.62, 0.99, 0.89, 0.98, 0.999, 0.999, 0.999, 0.98,
                                        0.999, 0.71, 0.98, 0.9999, 0.93, 0.98, 0.999, 0.97, 0.99};
    QList<double> factors;
    double likelihood = 1.0;
    for (std::size_t i = 1; i <= 18; ++i) {
        const double v = ProbabilityEditValues[i].number;
        factors.append(v > 50 ? v / 100 : 1 - v / 100);
        likelihood = v > 50 ? (likelihood * v) / 100 : likelihood * (1 - v / 100);
    }
    QCOMPARE(factors.size(), expectedFactors.size());
    for (int i = 0; i < factors.size(); ++i)
        QCOMPARE(factors[i], expectedFactors[i]);
    QCOMPARE(likelihood, 0.2829068322046499);
    QCOMPARE(QString::number(likelihood, 'f', 6), QStringLiteral("0.282907"));
    QCOMPARE(QByteArray(LikelihoodColumn), QByteArray("MLF"));
}

QTEST_GUILESS_MAIN(TestPatchContent)
#include "tst_patch_content.moc"
