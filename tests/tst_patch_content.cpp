/*
 * Checks the fixed content of the Patch0613 data patch against expectations written out separately
 * here: the edit steps, the notes they write, how steps form per-panel groups, the panel stamps
 * and the QD probability-row edit. Each test reads the shared constant tables (EditSteps,
 * EditGroups, PanelStamps, ProbabilityEditValues and a few strings) directly. The
 * anonymous-namespace helpers turn their C strings into QStrings and look steps up by 1-based
 * number. Several tests require StepForm to list its five forms in the order the data rows call A
 * to E: A, B and C rename, B and D write a note, and E only checks presence.
 */
#include "patch0613/PatchContent.h"

#include <QHash>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Patch0613;

namespace {

// Opening words of a note sentence that names a taxon's old designation; used both to build
// expected sentences and to spot notes that begin with one.
const QString Designation = QStringLiteral("Previously designated as ");

// Decodes a table string as UTF-8; notesAreOneParagraphOfBoundedLength separately requires every
// note to be printable ASCII.
QString text(const char *value)
{
    return QString::fromUtf8(value);
}

// Looks a step up by its 1-based number, so step(1) is EditSteps[0]; stepsCarryWhatTheirFormNeeds
// checks that each entry's number is its position plus one, which keeps this lookup aligned.
const EditStep &step(int number)
{
    return EditSteps.at(static_cast<std::size_t>(number - 1));
}

// Maps an absent optional field (a null newName or notesTable) to "-", the marker the hand-written
// rows use for none.
QString orDash(const char *value)
{
    return value ? text(value) : QStringLiteral("-");
}

QString note(int number)
{
    return text(step(number).note);
}

// The three forms that carry a newName, A, B and C in the row letters.
bool isRename(StepForm form)
{
    return form == StepForm::RenameWithDesignation || form == StepForm::RenameThenNote
        || form == StepForm::RenameOnly;
}

// The two forms that carry both a note and a notes table: B renames first, D only writes the note.
bool writesNote(StepForm form)
{
    return form == StepForm::RenameThenNote || form == StepForm::NoteOnly;
}

// Panel code of a step, found by dropping the four-letter BASE suffix from its taxa table, e.g.
// "TLWBASE" gives "TLW"; stepsCarryWhatTheirFormNeeds checks that every taxa table ends in BASE.
QString panelOf(const EditStep &s)
{
    return text(s.taxaTable).chopped(4);
}

} // namespace

// Qt Test runs each private slot as a test function; a slot ending in _data supplies rows, and the
// like-named slot runs once per row, reading them with QFETCH.
class TestPatchContent : public QObject {
    Q_OBJECT

private slots:
    void stepsAreTheListedOnes_data();
    void stepsAreTheListedOnes();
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
    void notesStateWhatIsKnownOfTheirTaxa_data();
    void notesStateWhatIsKnownOfTheirTaxa();
    void groupsAreContiguousPanelBlocks();
    void progressAfterEachGroup();
    void eachStampedPanelHasOneStamp_data();
    void eachStampedPanelHasOneStamp();
    void probabilityEditAssignsTheQdRowInColumnOrder();
    void probabilityValuesGiveTheKnownLikelihood();
};

// Each row fixes one step: number, group, form letter, taxa table, old name, new name and notes
// table, with "-" for a null field as orDash produces it. Row 55 expects the notes table spelled
// "QDInfo", while the other QD rows expect "QDINFO".
void TestPatchContent::stepsAreTheListedOnes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("form"); // A to E
    QTest::addColumn<QString>("taxaTable");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("newName");    // "-" for none
    QTest::addColumn<QString>("notesTable"); // "-" for none

    // The edit list written out again by hand, so that a slip in either copy shows.
    // clang-format off
    QTest::newRow("1") << 1 << 1 << "A" << "TLWBASE" << "B. capillosus" << "Pseud. capillosus" << "-";
    QTest::newRow("2") << 2 << 1 << "B" << "TLWBASE" << "B. distasonis" << "Para. distasonis" << "TLWINFO";
    QTest::newRow("3") << 3 << 1 << "A" << "TLWBASE" << "B. forsythus" << "Tan. forsythia" << "-";
    QTest::newRow("4") << 4 << 1 << "B" << "TLWBASE" << "B. merdae (T4-1)" << "Para. merdae" << "TLWINFO";
    QTest::newRow("5") << 5 << 1 << "B" << "TLWBASE" << "B. splanchnicus" << "Odor. splanchnicus" << "TLWINFO";
    QTest::newRow("6") << 6 << 1 << "A" << "TLWBASE" << "B. tectum" << "Bact. pyogenes" << "-";
    QTest::newRow("7") << 7 << 1 << "B" << "TLWBASE" << "B. ureolyticus" << "Campy. ureolyticus" << "TLWINFO";
    QTest::newRow("8") << 8 << 2 << "B" << "GKMBASE" << "C. hastiforme" << "Tiss. praeacuta" << "GKMINFO";
    QTest::newRow("9") << 9 << 2 << "A" << "GKMBASE" << "E. aerofaciens" << "Coll. aerofaciens" << "-";
    QTest::newRow("10") << 10 << 2 << "A" << "GKMBASE" << "E. lentum" << "Egg. lenta" << "-";
    QTest::newRow("11") << 11 << 2 << "C" << "GKMBASE" << "L. catenaforme" << "L. catenaformis" << "-";
    QTest::newRow("12") << 12 << 2 << "B" << "GKMBASE" << "L. minutis" << "Atop. minutum" << "GKMINFO";
    QTest::newRow("13") << 13 << 2 << "B" << "GKMBASE" << "Prop. propionicus" << "Prop. proprionicum" << "GKMINFO";
    QTest::newRow("14") << 14 << 3 << "A" << "ZHBASE" << "Ps. asaccharolyticus" << "Pep. asaccharolyticus" << "-";
    QTest::newRow("15") << 15 << 3 << "B" << "ZHBASE" << "Ps. hydrogenalis" << "Ana. hydrogenalis" << "ZHINFO";
    QTest::newRow("16") << 16 << 3 << "B" << "ZHBASE" << "Ps. indolicus" << "Pep. indolicus" << "ZHINFO";
    QTest::newRow("17") << 17 << 3 << "B" << "ZHBASE" << "Ps. magnus" << "Fin. magna" << "ZHINFO";
    QTest::newRow("18") << 18 << 3 << "B" << "ZHBASE" << "Ps. micros" << "Mic. micros" << "ZHINFO";
    QTest::newRow("19") << 19 << 3 << "A" << "ZHBASE" << "Ps. prevotii" << "Ana. prevotii" << "-";
    QTest::newRow("20") << 20 << 3 << "A" << "ZHBASE" << "Ps. productus" << "Blau. producta" << "-";
    QTest::newRow("21") << 21 << 3 << "B" << "ZHBASE" << "Ps. tetradius" << "Ana. tetradius" << "ZHINFO";
    QTest::newRow("22") << 22 << 4 << "B" << "WBBASE" << "H. aphrophilus" << "Agg. aphrophilus" << "WBINFO";
    QTest::newRow("23") << 23 << 4 << "B" << "WBBASE" << "H.paraphrophilus" << "*H.paraphrophilus" << "WBINFO";
    QTest::newRow("24") << 24 << 4 << "B" << "WBBASE" << "H. actinomycetemcomitans" << "Agg. actinomycetemcomitans" << "WBINFO";
    QTest::newRow("25") << 25 << 5 << "B" << "JUVBASE" << "Ent. intermedium" << "Klu. intermedia" << "JUVINFO";
    QTest::newRow("26") << 26 << 5 << "B" << "JUVBASE" << "Ent. sakazakii" << "Crono. sakazakii" << "JUVINFO";
    QTest::newRow("27") << 27 << 5 << "B" << "JUVBASE" << "K. ornithinolytica" << "Raoul. ornithinolytica" << "JUVINFO";
    QTest::newRow("28") << 28 << 5 << "B" << "JUVBASE" << "K. ozaenae" << "K. pneumoniae ss ozaenae" << "JUVINFO";
    QTest::newRow("29") << 29 << 5 << "B" << "JUVBASE" << "K. planticola" << "Raoul. planticola" << "JUVINFO";
    QTest::newRow("30") << 30 << 5 << "A" << "JUVBASE" << "K. rhinoscleromatis" << "K. pneumoniae ss rhinoscleromatis" << "-";
    QTest::newRow("31") << 31 << 6 << "B" << "MYXBASE" << "S. sanguis/gordonii" << "S. sanguinis" << "MYXINFO";
    QTest::newRow("32") << 32 << 6 << "B" << "MYXBASE" << "W. confusus" << "W. confusa" << "MYXINFO";
    QTest::newRow("33") << 33 << 7 << "C" << "LFBASE" << "Arcan. bernardia" << "Arcan. bernardiae" << "-";
    QTest::newRow("34") << 34 << 8 << "B" << "RZEBASE" << "Torulopsis glabrata" << "Candida glabrata" << "RZEINFO";
    QTest::newRow("35") << 35 << 9 << "D" << "TLWBASE" << "B. caccae (3452A)" << "-" << "TLWINFO";
    QTest::newRow("36") << 36 << 9 << "D" << "TLWBASE" << "Bil. wadsworthia" << "-" << "TLWINFO";
    QTest::newRow("37") << 37 << 10 << "D" << "GKMBASE" << "A. israelii" << "-" << "GKMINFO";
    QTest::newRow("38") << 38 << 11 << "D" << "LFBASE" << "CDC Group G (G/LD)" << "-" << "LFINFO";
    QTest::newRow("39") << 39 << 11 << "D" << "LFBASE" << "Microbacterium" << "-" << "LFINFO";
    QTest::newRow("40") << 40 << 11 << "D" << "LFBASE" << "Oerskovia sp." << "-" << "LFINFO";
    QTest::newRow("41") << 41 << 12 << "D" << "QDBASE" << "Act. ureae" << "-" << "QDINFO";
    QTest::newRow("42") << 42 << 12 << "D" << "QDBASE" << "Aero. veronii/veronii" << "-" << "QDINFO";
    QTest::newRow("43") << 43 << 12 << "D" << "QDBASE" << "Agro. radiobacter" << "-" << "QDINFO";
    QTest::newRow("44") << 44 << 12 << "D" << "QDBASE" << "Bergeyella zoohelcum" << "-" << "QDINFO";
    QTest::newRow("45") << 45 << 12 << "D" << "QDBASE" << "Methylobacterium sp." << "-" << "QDINFO";
    QTest::newRow("46") << 46 << 12 << "D" << "QDBASE" << "Roseomonas sp." << "-" << "QDINFO";
    QTest::newRow("47") << 47 << 13 << "D" << "JUVBASE" << "Salmonella choleraesuis" << "-" << "JUVINFO";
    QTest::newRow("48") << 48 << 13 << "D" << "JUVBASE" << "Yok. regensburgei" << "-" << "JUVINFO";
    QTest::newRow("49") << 49 << 14 << "D" << "RZEBASE" << "Staphylococcus sp." << "-" << "RZEINFO";
    QTest::newRow("50") << 50 << 14 << "D" << "RZEBASE" << "Candida sp." << "-" << "RZEINFO";
    QTest::newRow("51") << 51 << 15 << "D" << "MYXBASE" << "E. durans/hirae" << "-" << "MYXINFO";
    QTest::newRow("52") << 52 << 15 << "D" << "MYXBASE" << "Group A (S.pyogenes)" << "-" << "MYXINFO";
    QTest::newRow("53") << 53 << 15 << "D" << "MYXBASE" << "L.mesenteroides group" << "-" << "MYXINFO";
    QTest::newRow("54") << 54 << 15 << "D" << "MYXBASE" << "S.constellatus" << "-" << "MYXINFO";
    QTest::newRow("55") << 55 << 16 << "D" << "QDBASE" << "Burk. pseudomallei" << "-" << "QDInfo";
    QTest::newRow("56") << 56 << 17 << "E" << "VBASE" << "C. dubliniensis" << "-" << "-";
    // clang-format on
}

void TestPatchContent::stepsAreTheListedOnes()
{
    QFETCH(int, number);
    QFETCH(int, group);
    QFETCH(QString, form);
    QFETCH(QString, taxaTable);
    QFETCH(QString, name);
    QFETCH(QString, newName);
    QFETCH(QString, notesTable);

    // Rows address steps by number, so a shifted entry fails on its number before any other field
    // is compared.
    const EditStep &s = step(number);
    QCOMPARE(s.number, number);
    QCOMPARE(s.group, group);
    // Turns the enum position into a letter, 0 giving A and 4 giving E. The rows only match if
    // StepForm lists RenameWithDesignation, RenameThenNote, RenameOnly, NoteOnly and PresenceCheck
    // in that order, which the designation and per-form counts also require.
    QCOMPARE(QString(QLatin1Char(char('A' + static_cast<int>(s.form)))), form);
    QCOMPARE(text(s.taxaTable), taxaTable);
    QCOMPARE(text(s.name), name);
    QCOMPARE(orDash(s.newName), newName);
    QCOMPARE(orDash(s.notesTable), notesTable);
}

void TestPatchContent::stepsCarryWhatTheirFormNeeds()
{
    // Totals are checked at the end: 34 renames are forms A to C (9+23+2), 22 lookups are forms D
    // and E (21+1), and 44 notes are forms B and D (23+21).
    int renames = 0, designations = 0, lookups = 0, notes = 0;
    for (std::size_t i = 0; i < EditSteps.size(); ++i) {
        const EditStep &s = EditSteps[i];
        // Numbers must run 1, 2, 3 and so on without gaps, which step() depends on.
        QCOMPARE(s.number, int(i) + 1);
        // A field is present exactly when the form needs it: newName only for renames, note and
        // notesTable only for the note-writing forms.
        QCOMPARE(s.newName != nullptr, isRename(s.form));
        QCOMPARE(s.note != nullptr, writesNote(s.form));
        QCOMPARE(s.notesTable != nullptr, writesNote(s.form));
        QVERIFY(text(s.taxaTable).endsWith(QLatin1String("BASE")));
        // Names go between double quotes in the lookup and are compared whole.
        for (const char *name : {s.name, s.newName}) {
            if (!name)
                continue;
            const QString n = text(name);
            // Each name must be nonempty and have no leading or trailing whitespace; on failure
            // the message shows the offending name.
            QVERIFY2(!n.isEmpty() && n == n.trimmed() && !n.contains(QLatin1Char('"')), name);
        }
        // Each rename must change the name; a step whose new name equals its old one fails here.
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
    // The single form-E step must be the last entry, checking C. dubliniensis in VBASE.
    QCOMPARE(EditSteps.back().form, StepForm::PresenceCheck);
    QCOMPARE(text(EditSteps.back().taxaTable), QStringLiteral("VBASE"));
    QCOMPARE(text(EditSteps.back().name), QStringLiteral("C. dubliniensis"));
}

// Expected counts per panel in form order A to E. The "all" row has an empty panel and sums every
// panel, e.g. form B totals 4+3+5+3+5+2+0+1+0+0 = 23 and form D 2+1+0+0+2+4+3+2+7+0 = 21.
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

    // Indexed by the enum value, so counted[1] collects form B; an empty panel string matches
    // every step.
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
        // Step 55 is the only note whose table is expected as "QDInfo"; every other notes table is
        // the step's panel code followed by INFO, e.g. TLW steps write to TLWINFO.
        const QString expected = s.number == 55 ? QStringLiteral("QDInfo") : panelOf(s) + QLatin1String("INFO");
        QCOMPARE(text(s.notesTable), expected);
    }
}

void TestPatchContent::notesAreOneParagraphOfBoundedLength()
{
    // Maps each distinct note text to the numbers of the steps that use it, to find shared texts.
    QHash<QString, QList<int>> stepsByNote;
    for (const EditStep &s : EditSteps) {
        if (!s.note)
            continue;
        const QByteArray bytes(s.note);
        // Bounds are in bytes; 79 is exactly the length of step 12's note, the shortest one quoted
        // in quotedNotes_data.
        QVERIFY2(bytes.size() >= 79 && bytes.size() <= 235, s.note);
        QVERIFY2(!bytes.contains('\r') && !bytes.contains('\n'), s.note);
        // Every byte must be printable ASCII from space to tilde. A byte of 0x80 or above fails
        // whether char is signed (negative, so below 0x20) or unsigned (not below 0x7f).
        QVERIFY2(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7f; }),
                 s.note);
        stepsByNote[text(s.note)].append(s.number);
    }
    // One text serves two taxa; every other note is the taxon's own.
    for (const QList<int> &numbers : std::as_const(stepsByNote)) {
        // Only steps 22 and 23 may share a text, listed in that order because steps are appended
        // in ascending number.
        if (numbers.size() > 1)
            QCOMPARE(numbers, (QList<int>{22, 23}));
    }
    // 44 notes minus the one repeat leave 43 distinct texts.
    QCOMPARE(stepsByNote.size(), 43);
}

// Full expected texts for notes that stand out in the way each row name states; each is compared
// whole.
void TestPatchContent::quotedNotes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    // Steps 22 and 23 both expect this one text, the single shared note that
    // notesAreOneParagraphOfBoundedLength allows.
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

// One row per form-B step. The expected sentence is Designation plus the old name and a full stop
// unless ownWording gives the note's own spelling; step 2, for instance, expects "Previously
// designated as B. distasonis.". The third column is false only for steps 13 and 32, whose
// designation sentence comes later in the note.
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

    // In both branches the sentence must be followed by a blank, so a longer name that merely
    // starts with the old one does not match.
    if (first) {
        QVERIFY2(note(number).startsWith(sentence + QLatin1Char(' ')), qPrintable(note(number)));
    } else {
        QVERIFY(!note(number).startsWith(Designation));
        QVERIFY2(note(number).contains(QLatin1String(". ") + sentence + QLatin1Char(' ')),
                 qPrintable(note(number)));
    }
}

// Form-D notes do not open with a designation, except step 35, which names an old designation
// without any rename.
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
    // Exactly steps 43 and 54 may contain two blanks in a row, so both a stray double blank
    // elsewhere and a collapsed one in these steps fail.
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

// Each row either requires a fragment in a step's note or, where stated is false, forbids it.
// Matching is by substring, so "ovarian" is caught inside any longer wording.
void TestPatchContent::notesStateWhatIsKnownOfTheirTaxa_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<bool>("stated"); // false: a claim the note must not make

    // clang-format off
    QTest::newRow("15, described from") << 15 << "Described in 1990 from strains isolated from human feces and vaginal discharge." << true;
    QTest::newRow("15, no ovarian abscesses") << 15 << "ovarian" << false;
    QTest::newRow("15, no gynecological specimens") << 15 << "gynecological" << false;
    QTest::newRow("18, current name") << 18 << "Now named Parvimonas micra (2006)" << true;
    QTest::newRow("18, genus name taken") << 18 << "Micromonas was already in use" << true;
    QTest::newRow("31, corrected epithet") << 31 << "Epithet corrected to sanguinis (1997)." << true;
    QTest::newRow("31, gordonii a species") << 31 << "S. gordonii has been a species of its own since 1989" << true;
    QTest::newRow("31, profile may cover gordonii") << 31 << "may still cover its strains" << true;
    QTest::newRow("38, genus") << 38 << "Corynebacterium of CDC coryneform group G, not assigned to a species" << true;
    QTest::newRow("38, subgroups") << 38 << "(G-1 nitrate positive, G-2 nitrate negative)" << true;
    QTest::newRow("38, resistance") << 38 << "often resistant to several antibiotics" << true;
    QTest::newRow("38, position is known") << 38 << "uncertain taxonomic position" << false;
    QTest::newRow("40, most isolates moved") << 40 << "once called O. xanthineolytica are now Cellulosimicrobium cellulans (2001)" << true;
    QTest::newRow("40, turbata stays") << 40 << "O. turbata stays in Oerskovia" << true;
    QTest::newRow("43, current name") << 43 << "Clinical references name it Rhizobium radiobacter (2001)." << true;
    QTest::newRow("47, serovar") << 47 << "Salmonella enterica subsp. enterica serovar Choleraesuis (2005)" << true;
    QTest::newRow("47, serotyping") << 47 << "Confirmed by serotyping." << true;
    QTest::newRow("52, colony and group") << 52 << "Large-colony beta-hemolytic streptococcus, Lancefield group A, PYR positive." << true;
    QTest::newRow("52, bacitracin presumptive") << 52 << "Bacitracin susceptibility is only presumptive" << true;
    QTest::newRow("52, anginosus group") << 52 << "small-colony S. anginosus group strains" << true;
    QTest::newRow("52, dysgalactiae") << 52 << "some S. dysgalactiae also carry the group A antigen" << true;
    // clang-format on
}

void TestPatchContent::notesStateWhatIsKnownOfTheirTaxa()
{
    QFETCH(int, number);
    QFETCH(QString, fragment);
    QFETCH(bool, stated);
    // contains() must equal stated, so one check covers both required and forbidden fragments.
    QVERIFY2(note(number).contains(fragment) == stated, qPrintable(note(number)));
}

// Walks EditSteps once with a cursor. Each group, numbered from 1, must take the next run of steps
// that carry its number, all in the group's panel, and only groups 1 to 8 are stamped afterwards.
// A group with no steps fails, and so do steps left over after the last group.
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
    // Leftover steps mean some step's group number is out of order or matches no group.
    QCOMPARE(next, EditSteps.size());
}

// Progress starts at 25 and each group adds its edited steps: group 1 holds steps 1 to 7, giving
// 32, and group 2 adds six, giving 38.
void TestPatchContent::progressAfterEachGroup()
{
    // One progress unit per taxon edited; the presence check is not counted.
    QList<int> progress;
    int counter = 25;
    for (const EditGroup &group : EditGroups) {
        // Group 17 holds only the presence check, so no entry is recorded for it and the list ends
        // at group 16 with 80.
        if (group.number == 17)
            break;
        for (const EditStep &s : EditSteps)
            counter += s.group == group.number && s.form != StepForm::PresenceCheck;
        progress.append(counter);
    }
    QCOMPARE(progress, (QList<int>{32, 38, 46, 49, 55, 57, 58, 59, 61, 62, 65, 71, 73, 75, 79, 80}));
}

// Rows are QD, then one per group marked stampAfter and named after its panel code, then V. QD and
// the stamped groups share one date and version, while V has its own. Groups 1 to 8 cover eight
// different panels, so no row name repeats.
void TestPatchContent::eachStampedPanelHasOneStamp_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("lastUpdated");
    QTest::addColumn<QString>("dbVersion");

    // QD before the edits, each panel after its renames, V after the presence check.
    QTest::newRow("QD") << "QD" << "06/18/2013" << "6.13";
    for (const EditGroup &group : EditGroups) {
        if (group.stampAfter)
            QTest::newRow(group.panelCode) << text(group.panelCode) << "06/18/2013" << "6.13";
    }
    QTest::newRow("V") << "V" << "10/22/2009" << "2.09";
}

void TestPatchContent::eachStampedPanelHasOneStamp()
{
    QFETCH(QString, panel);
    QFETCH(QString, lastUpdated);
    QFETCH(QString, dbVersion);

    // The driver stamps a panel with every stamp that bears its code: a missing one leaves
    // the panel unstamped, a second one stamps it twice.
    const auto matches = [&](const PanelStamp &stamp) { return text(stamp.panelCode) == panel; };
    // Exactly one stamp per listed panel. QCOMPARE returns from the test on failure, so find_if
    // below is only dereferenced once a match is known to exist.
    QCOMPARE(std::count_if(PanelStamps.begin(), PanelStamps.end(), matches), 1);
    const PanelStamp &stamp = *std::find_if(PanelStamps.begin(), PanelStamps.end(), matches);
    // The stamp's query must select exactly that panel's row, e.g. panelcode='QD' for the QD row.
    QCOMPARE(text(stamp.selectSql), QLatin1String("Select * from Panels where panelcode='") + panel + QLatin1Char('\''));
    QCOMPARE(text(stamp.lastUpdated), lastUpdated);
    QCOMPARE(text(stamp.dbVersion), dbVersion);
}

void TestPatchContent::probabilityEditAssignsTheQdRowInColumnOrder()
{
    // All 20 columns must be assigned in this order: TAXA first, 18 test columns, then FREQ. Two
    // names begin with a non-ASCII letter and are compared code point for code point.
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
    // The TAXA value is text and equals step 55's name, which ties the edited QDBASE row to that
    // step.
    QCOMPARE(text(taxa.text), text(step(55).name));
    QCOMPARE(QByteArray(ProbabilityEditSql), QByteArray("Select * from QDBASE where ID = 62"));

    // Whole numbers go over as 16-bit integers, fractions as doubles.
    for (std::size_t i = 1; i < ProbabilityEditValues.size(); ++i) {
        const FieldValue &value = ProbabilityEditValues[i];
        QVERIFY(!value.text);
        // A value is whole when flooring leaves it unchanged: 2500 is whole and must be Integer16,
        // 0.5 must be Double. Whole values must also lie within ±32767.
        const bool whole = std::floor(value.number) == value.number;
        QCOMPARE(value.kind, whole ? ValueKind::Integer16 : ValueKind::Double);
        QVERIFY(!whole || std::fabs(value.number) <= 32767);
    }
    // FREQ, the last column, must be 2500.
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
        // Above 50 this multiplies before dividing, so its rounding can differ from a plain
        // product of the factors. QCOMPARE on doubles is a fuzzy comparison, and the six-decimal
        // string below pins the printed value.
        likelihood = v > 50 ? (likelihood * v) / 100 : likelihood * (1 - v / 100);
    }
    QCOMPARE(factors.size(), expectedFactors.size());
    for (int i = 0; i < factors.size(); ++i)
        QCOMPARE(factors[i], expectedFactors[i]);
    QCOMPARE(likelihood, 0.2829068322046499);
    QCOMPARE(QString::number(likelihood, 'f', 6), QStringLiteral("0.282907"));
    QCOMPARE(QByteArray(LikelihoodColumn), QByteArray("MLF"));
}

// Runs the slots without creating a GUI application; the moc include supplies the Q_OBJECT code
// for this class, which is declared in the .cpp file.
QTEST_GUILESS_MAIN(TestPatchContent)
#include "tst_patch_content.moc"
