// The patch 0613 script on real data files: the whole file before and after, the likelihood,
// progress, stamps and the script's failure paths.
#include "datafile/DataFile.h"
#include "datafile/Recordset.h"
#include "edits/EditSession.h"
#include "patch0613/ApplyPatch.h"
#include "patch0613/Likelihood.h"
#include "patch0613/PatchContent.h"
#include "shell/ErrorReport.h"
#include "shell/RunLog.h"
#include "support/DataFixture.h"
#include "support/TestDoubles.h"

#include <QtTest>
#include <cmath>

using namespace Patch0613;

namespace {

using Dump = QMap<QString, QList<QVariantList>>;

// Checks the patch script end to end against real data files built by DataFixture, comparing the
// file after a run with what the patch should leave. ScriptRun opens a file, runs ApplyPatch
// through an EditSession and keeps every message box and progress value it reported. ExpectedFile
// replays the same edits (ProbabilityEditValues, PanelStamps, EditSteps) on a plain dump of the
// rows, so the whole file can be compared table by table. Other tests build small or altered files
// to check the likelihood product, failure paths, the V panel stamp and quirks in the data.
// ScriptFailure is the text that follows the error line when the script stops.
const QString ScriptFailure = QStringLiteral("Patch Failed to update ORVA Quanta QD Database");
// Every progress value a full run reports, in order; tests compare it exactly, so any added or
// dropped progress step changes every test that uses it.
const QList<int> FullProgress = {10, 25, 32, 38, 46, 49, 55, 57, 58, 59, 61, 62, 65, 71, 73, 75, 79, 80};

// One run of the script against a data file, with everything it reported.
struct ScriptRun {
    // Declared before errors because members are built in declaration order and errors keeps a
    // reference to this box.
    RecordingMessageBox messageBox;
    ErrorReport errors{messageBox, QStringLiteral("ORVA Patch 0613")};
    RecordingDisplay display;

    // Runs the whole script once during construction, so a test reads its reports straight from
    // the members afterwards.
    explicit ScriptRun(const QString &path)
    {
        DataFile file;
        file.SetDataPath(path);
        file.OpenDataFile();
        // A file that will not open ends the test binary at once rather than letting the script
        // report its own errors.
        if (!file.IsOpen())
            qFatal("data file did not open");
        EditSession session{&file, errors, display};
        NoRunLog log;
        ApplyPatch(session, log);
    }

    // Each box's text with its first line dropped, so "Error : 6 Overflow\r\nError changing
    // taxon…" yields just the place; a text with no CRLF yields an empty string.
    QStringList places() const
    {
        QStringList result;
        for (const auto &box : messageBox.shown)
            result.append(box.text.section(QStringLiteral("\r\n"), 1));
        return result;
    }
};

// What the data file should hold after the script, worked out on a plain copy of its rows.
class ExpectedFile {
public:
    // The dump gives the rows; the column names are read per table so columns can later be found
    // by name rather than position.
    explicit ExpectedFile(const QString &path) : rows_(DataFixture::dump(path))
    {
        for (const QString &table : rows_.keys())
            columns_.insert(table, DataFixture::columns(path, table));
    }

    const Dump &rows() const { return rows_; }

    // The first row whose column holds the value, as the file returns them; -1 when none.
    int find(const QString &table, const QString &column, const QVariant &value) const
    {
        // Table and column names match case-insensitively, and an unknown one ends the run through
        // qFatal.
        const auto &tableRows = rows_[tableName(table)];
        const int index = columnIndex(table, column);
        for (int row = 0; row < tableRows.size(); ++row) {
            // QVariant equality, so the value must be of a type that compares equal to what the
            // dump returns.
            if (tableRows.at(row).at(index) == value)
                return row;
        }
        return -1;
    }
    QVariant get(const QString &table, int row, const QString &column) const
    {
        return rows_[tableName(table)].at(row).at(columnIndex(table, column));
    }
    void set(const QString &table, int row, const QString &column, const QVariant &value)
    {
        rows_[tableName(table)][row][columnIndex(table, column)] = value;
    }
    void setNote(const QString &notesTable, const QVariant &id, const QString &note)
    {
        // A missing note row is left alone rather than added.
        const int row = find(notesTable, QStringLiteral("ID"), id);
        if (row >= 0)
            set(notesTable, row, QStringLiteral("Comment"), note);
    }

    // Mirrors the edit to row 62 of QDBASE: every ProbabilityEditValues entry is stored as text or
    // number by its kind, then MLF is overwritten with the given likelihood.
    void applyProbabilityEdit(double mlf)
    {
        const int row = find(QStringLiteral("QDBASE"), QStringLiteral("ID"), 62);
        for (const FieldValue &value : ProbabilityEditValues) {
            const QVariant stored = value.kind == ValueKind::Text ? QVariant(QString::fromUtf8(value.text))
                                                                 : QVariant(value.number);
            set(QStringLiteral("QDBASE"), row, QString::fromUtf8(value.column), stored);
        }
        set(QStringLiteral("QDBASE"), row, QStringLiteral("MLF"), mlf);
    }
    void stamp(const QString &code, const QString &date, const QString &version)
    {
        // Sets the panel's last-update date and version; the date must already be in the form the
        // dump returns.
        const int row = find(QStringLiteral("Panels"), QStringLiteral("panelcode"), code);
        set(QStringLiteral("Panels"), row, QStringLiteral("lastupdated"), date);
        set(QStringLiteral("Panels"), row, QStringLiteral("DBVersion"), version);
    }
    // Replays one EditStep; a taxon not found by its current name leaves the expected file
    // unchanged.
    void applyStep(const EditStep &step)
    {
        const QString taxa = QString::fromUtf8(step.taxaTable);
        const int row = find(taxa, QStringLiteral("TAXA"), QString::fromUtf8(step.name));
        if (row < 0)
            return;
        // The ID is read before any rename, since the notes rows are matched by ID, not by name.
        const QVariant id = get(taxa, row, QStringLiteral("ID"));
        if (step.newName != nullptr)
            set(taxa, row, QStringLiteral("TAXA"), QString::fromUtf8(step.newName));
        if (step.form == StepForm::RenameWithDesignation) {
            // The notes table is the taxa table with its last four characters replaced, so
            // "TLWBASE" becomes "TLWINFO".
            const QString notes = taxa.chopped(4) + QStringLiteral("INFO");
            const int noteRow = find(notes, QStringLiteral("ID"), id);
            // The old name is put in front of the existing comment: "B. capillosus" and comment X
            // give "Previously designated as B. capillosus. X".
            if (noteRow >= 0)
                set(notes, noteRow, QStringLiteral("Comment"),
                    QStringLiteral("Previously designated as %1. %2")
                        .arg(QString::fromUtf8(step.name), get(notes, noteRow, QStringLiteral("Comment")).toString()));
        } else if (step.note != nullptr) {
            // Any other note replaces the comment outright, in the notes table the step names.
            setNote(QString::fromUtf8(step.notesTable), id, QString::fromUtf8(step.note));
        }
    }

private:
    QString tableName(const QString &table) const
    {
        for (const QString &name : rows_.keys()) {
            if (name.compare(table, Qt::CaseInsensitive) == 0)
                return name;
        }
        // qFatal does not return, so no value is needed after it.
        qFatal("no table %s", qPrintable(table));
    }
    int columnIndex(const QString &table, const QString &column) const
    {
        const QStringList &names = columns_[tableName(table)];
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(column, Qt::CaseInsensitive) == 0)
                return i;
        }
        qFatal("no column %s", qPrintable(column));
    }

    // Rows per table in the order the dump gives them; row indices from find point into these
    // lists.
    Dump rows_;
    QMap<QString, QStringList> columns_;
};

// The demo file as the whole script should leave it.
ExpectedFile expectedAfterScript(const QString &path, bool stampsV)
{
    // With stampsV false the V panel keeps its old stamp, as when the script finds C. dubliniensis
    // there.
    ExpectedFile expected(path);
    expected.applyProbabilityEdit(0.282907);
    for (const PanelStamp &stamp : PanelStamps) {
        // Stamp dates are written MM/dd/yyyy and are turned into ISO text to match what the file
        // holds.
        if (qstrcmp(stamp.panelCode, "V") != 0 || stampsV)
            expected.stamp(QString::fromUtf8(stamp.panelCode),
                           QDate::fromString(QString::fromUtf8(stamp.lastUpdated), QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate),
                           QString::fromUtf8(stamp.dbVersion));
    }
    for (const EditStep &step : EditSteps)
        expected.applyStep(step);
    return expected;
}

// Builds one positional INSERT for row 62, so the 18 test values, then FREQ and MLF, must line up
// with the QDBASE column order of the schema used.
QString qdRow(const QList<double> &tests, const QString &freqAndMlf = QStringLiteral("100, 0.5"))
{
    QStringList values;
    // A NaN test becomes SQL NULL; other values use 17 significant digits so each double reads
    // back exactly.
    for (double test : tests)
        values.append(std::isnan(test) ? QStringLiteral("NULL") : QString::number(test, 'g', 17));
    return QStringLiteral("INSERT INTO QDBASE VALUES (62, 'Burk. pseudomallei', %1, %2);\n")
        .arg(values.join(QStringLiteral(", ")), freqAndMlf);
}

// Eighteen copies of the value, one per test column in the row.
QList<double> repeated(double value)
{
    return QList<double>(18, value);
}

} // namespace

// Q_OBJECT and the moc include at the end let QtTest find the private slots as test functions.
class TestPatch : public QObject {
    Q_OBJECT

private slots:
    void wholeScriptChangesExactlyWhatItNames();
    void secondRunChangesNothingMore();
    void likelihood_data();
    void likelihood();
    void scriptFailures_data();
    void scriptFailures();
    void failedRenameDoesNotStopTheScript();
    void vPanelStamp_data();
    void vPanelStamp();
    void dataQuirks_data();
    void dataQuirks();
};

void TestPatch::wholeScriptChangesExactlyWhatItNames()
{
    DataFixture fixture;
    const QString path = fixture.createDemo();
    // Built from the file before the run, since ExpectedFile reads its rows at construction.
    const ExpectedFile expected = expectedAfterScript(path, true);

    ScriptRun run(path);
    // On failure the message names every place the script reported, joined with '|'.
    QVERIFY2(run.messageBox.shown.isEmpty(), qPrintable(run.places().join(QLatin1Char('|'))));
    QVERIFY(!run.errors.ErrorFlag());
    QCOMPARE(run.display.progress, FullProgress);

    const Dump after = DataFixture::dump(path);
    // Same tables, then every row of every table, so any edit the script makes beyond the named
    // ones fails the test.
    QCOMPARE(after.keys(), expected.rows().keys());
    for (const QString &table : after.keys())
        QCOMPARE(after.value(table), expected.rows().value(table));

    // The figures the patch is about, read straight from the file.
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT MLF || '/' || FREQ || '/' || GGT FROM QDBASE WHERE ID = 62")).toString(),
             QStringLiteral("0.282907/2500/99.99"));
    // Nine panels carry the new stamp, the V panel among them in the demo file.
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(*) FROM Panels WHERE lastupdated = '2013-06-18' AND DBVersion = '6.13'")).toInt(), 9);
    QVERIFY(DataFixture::value(path, QStringLiteral("SELECT Comment FROM TLWINFO JOIN TLWBASE USING (ID) WHERE TAXA = 'Pseud. capillosus'"))
                .toString().startsWith(QStringLiteral("Previously designated as B. capillosus. ")));
    // One distinct comment means both taxa end with the same note text.
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(DISTINCT Comment) FROM WBINFO JOIN WBBASE USING (ID) "
                                                     "WHERE TAXA IN ('Agg. aphrophilus', '*H.paraphrophilus')")).toInt(), 1);
}

void TestPatch::secondRunChangesNothingMore()
{
    DataFixture fixture;
    const QString path = fixture.createDemo();
    // The first run's reports are not checked here; only the second run must show no boxes and
    // leave the file as the first left it.
    ScriptRun first(path);
    const Dump once = DataFixture::dump(path);
    ScriptRun second(path);
    QVERIFY(second.messageBox.shown.isEmpty());
    QCOMPARE(second.display.progress, FullProgress);
    QCOMPARE(DataFixture::dump(path), once);
}

void TestPatch::likelihood_data()
{
    QTest::addColumn<QList<double>>("tests");
    QTest::addColumn<double>("likelihood");
    QTest::addColumn<double>("stored");

    // The 18 test values the patch writes into row 62; its product rounds to the MLF the patch
    // stores.
    const QList<double> patch = {11, 62, 99, 89, 98, 0.1, 0.1, 0.1, 2, 0.1, 71, 2, 99.99, 7, 2, 0.1, 97, 99};
    QTest::newRow("the patch's values") << patch << 0.2829068322046499 << 0.282907;
    // The expected figures fit a product that takes p/100 for a value above 50 and 1 − p/100
    // otherwise: all 0 or all 100 give 1, and all 50 give 0.5 to the 18th, 0.000003814697265625.
    QTest::newRow("all 0") << repeated(0) << 1.0 << 1.0;
    QTest::newRow("all 100") << repeated(100) << 1.0 << 1.0;
    QTest::newRow("all 50") << repeated(50) << 0.000003814697265625 << 0.000004;
    QList<double> oneHalf = repeated(100);
    oneHalf[7] = 50;
    QTest::newRow("exactly 50 counts as one half") << oneHalf << 0.5 << 0.5;
    QList<double> justAbove = repeated(0);
    justAbove[0] = 50.5;
    // 50.5 gives 0.505 and each of the 17 zeros gives 1, so the product is 0.505.
    QTest::newRow("just above 50 counts as positive") << justAbove << 0.505 << 0.505;
    QList<double> empty = repeated(10);
    empty[17] = std::nan("");
    // NaN marks the case where ComputeLikelihood must throw rather than return.
    QTest::newRow("empty test value fails") << empty << std::nan("") << std::nan("");
}

void TestPatch::likelihood()
{
    QFETCH(QList<double>, tests);
    QFETCH(double, likelihood);
    QFETCH(double, stored);
    DataFixture fixture;
    // Takes the QDBASE CREATE statement from the demo SQL up to its first semicolon, so the test
    // file holds only that table and one row.
    const QString schema = DataFixture::demoSql().section(QStringLiteral("CREATE TABLE QDBASE"), 1).section(QLatin1Char(';'), 0, 0);
    const QString path = fixture.create(QStringLiteral("CREATE TABLE QDBASE") + schema + QStringLiteral(";\n")
                                        + qdRow(tests, QStringLiteral("100, 0.5")));
    DataFile file;
    file.SetDataPath(path);
    file.OpenDataFile();
    auto row = file.OpenQuery(QStringLiteral("Select * from QDBASE where ID = 62"));
    // A NaN expectation means the NULL test value must raise InvalidUseOfNull; reaching QFAIL
    // means it was used as a number.
    if (std::isnan(likelihood)) {
        try {
            ComputeLikelihood(*row);
            QFAIL("an empty test value was multiplied");
        } catch (const RunError &error) {
            QCOMPARE(error.number(), ErrNo::InvalidUseOfNull);
        }
        return;
    }
    const double computed = ComputeLikelihood(*row);
    QCOMPARE(computed, likelihood);
    // Rounding to six places turns 0.2829068322046499 into 0.282907 and 0.000003814697265625 into
    // 0.000004.
    QCOMPARE(roundToSixDecimals(computed), stored);
    // FREQ and MLF lie outside the product.
    row->SetField(QStringLiteral("FREQ"), qint16(2500));
    row->SetField(QStringLiteral("MLF"), 0.9);
    // Changing FREQ and MLF on the open row must leave the product unchanged.
    QCOMPARE(ComputeLikelihood(*row), computed);
}

void TestPatch::scriptFailures_data()
{
    QTest::addColumn<QString>("change");       // SQL applied to the demo file first
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<QStringList>("stamped");  // panels holding the new stamp afterwards

    // With row 62 gone the script stops after its first progress value and changes nothing.
    QTest::newRow("row 62 missing") << "DELETE FROM QDBASE WHERE ID = 62;" << QList<int>{10} << QStringList{};
    // With the GKM panel gone, the QD and TLW stamps already written remain and progress ends at
    // 38.
    QTest::newRow("GKM panel row missing") << "DELETE FROM Panels WHERE panelcode = 'GKM';"
                                           << QList<int>{10, 25, 32, 38} << QStringList{"QD", "TLW"};
}

void TestPatch::scriptFailures()
{
    QFETCH(QString, change);
    QFETCH(QList<int>, progress);
    QFETCH(QStringList, stamped);
    DataFixture fixture;
    const QString path = fixture.createDemo();
    DataFixture::execute(path, change);
    const Dump before = DataFixture::dump(path);

    ScriptRun run(path);
    // The failure shows one box whose place is ScriptFailure, and the error flag is set.
    QCOMPARE(run.places(), QStringList{ScriptFailure});
    QVERIFY(run.errors.ErrorFlag());
    QCOMPARE(run.display.progress, progress);

    // Up to the failure everything the script did stays; nothing after it happens.
    const QList<QVariantList> stamps = DataFixture::rows(path, QStringLiteral("SELECT panelcode FROM Panels WHERE DBVersion = '6.13'"));
    QStringList stampedNow;
    // The panels are compared in the order the query returns them.
    for (const QVariantList &row : stamps)
        stampedNow.append(row.first().toString());
    QCOMPARE(stampedNow, stamped);
    if (stamped.isEmpty()) {
        QCOMPARE(DataFixture::dump(path), before);
        return;
    }
    // Ps. magnus is the name the script renames to Fin. magna, so both taxa still found under
    // these names show the renames after the failure never ran.
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(*) FROM GKMBASE WHERE TAXA = 'Egg. lenta'")).toInt(), 1);
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(*) FROM ZHBASE WHERE TAXA = 'Ps. magnus'")).toInt(), 1);
}

void TestPatch::failedRenameDoesNotStopTheScript()
{
    DataFixture fixture;
    const QString path = fixture.createDemo();
    // An ID the program cannot hold makes this one rename fail.
    DataFixture::execute(path, QStringLiteral("UPDATE ZHBASE SET ID = 40000 WHERE TAXA = 'Ps. magnus';"));

    ScriptRun run(path);
    // Only this rename reports an error; the place names both the old and the new name.
    QCOMPARE(run.places(), QStringList{QStringLiteral("Error changing taxon Ps. magnus to Fin. magna")});
    // The first line of the box carries the error number and text.
    QVERIFY(run.messageBox.shown.first().text.startsWith(QStringLiteral("Error : 6 Overflow\r\n")));
    // The script carries on after the failed rename: full progress and all nine stamps.
    QCOMPARE(run.display.progress, FullProgress);
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(*) FROM Panels WHERE DBVersion = '6.13'")).toInt(), 9);
    // The taxon keeps its name under the ID that made the rename fail, while other ZHBASE and
    // QDINFO edits still land.
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT TAXA FROM ZHBASE WHERE ID = 40000")).toString(), QStringLiteral("Ps. magnus"));
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(*) FROM ZHBASE WHERE TAXA = 'Ana. tetradius'")).toInt(), 1);
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(*) FROM QDINFO WHERE Comment LIKE 'Isolated from soil and water%'")).toInt(), 1);
}

void TestPatch::vPanelStamp_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stamped");
    QTest::addColumn<QStringList>("places");

    // An empty change leaves the demo file as built, and then the V panel is stamped.
    QTest::newRow("C. dubliniensis absent") << "" << true << QStringList{};
    QTest::newRow("C. dubliniensis present")
        << "INSERT INTO VBASE (ID, TAXA) VALUES (901, 'C. dubliniensis');" << false << QStringList{};
    // A VBASE row with a NULL ID makes the presence check itself fail; the script reports it,
    // skips the V stamp and still reaches full progress.
    QTest::newRow("presence check fails")
        << "DROP TABLE VBASE;\nCREATE TABLE VBASE (ID INTEGER, TAXA TEXT);\n"
           "INSERT INTO VBASE VALUES (NULL, 'C. dubliniensis');"
        << false << QStringList{QStringLiteral("Error finding taxon C. dubliniensis")};
}

void TestPatch::vPanelStamp()
{
    QFETCH(QString, change);
    QFETCH(bool, stamped);
    QFETCH(QStringList, places);
    DataFixture fixture;
    const QString path = fixture.createDemo();
    if (!change.isEmpty())
        DataFixture::execute(path, change);

    ScriptRun run(path);
    QCOMPARE(run.places(), places);
    QCOMPARE(run.display.progress, FullProgress);
    // True only when the V row holds exactly the new date and version, so a failed or skipped
    // stamp both read as false.
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT lastupdated || ' ' || DBVersion FROM Panels WHERE panelcode = 'V'")).toString() == QStringLiteral("2009-10-22 2.09"),
             stamped);
}

void TestPatch::dataQuirks_data()
{
    QTest::addColumn<QString>("change");   // SQL applied to the demo file first
    QTest::addColumn<QString>("query");    // what the file holds afterwards, as one text
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QStringList>("messages");

    // Negative IDs are taxa like any other: renamed, designated and given their notes.
    QTest::newRow("negative IDs")
        << "UPDATE GKMBASE SET ID = -1 WHERE ID = 21;\nUPDATE GKMINFO SET ID = -1 WHERE ID = 21;\n"
           "UPDATE GKMBASE SET ID = -2 WHERE ID = 1;\nUPDATE GKMINFO SET ID = -2 WHERE ID = 1;"
        << "SELECT (SELECT TAXA FROM GKMBASE WHERE ID = -1) || '|' || (SELECT Comment FROM GKMINFO WHERE ID = -1)"
           " || '|' || (SELECT substr(Comment, 1, 32) FROM GKMINFO WHERE ID = -2)"
        << "Atop. minutum|Previously designated as L. minutis. May be isolated from abscesses and wounds."
           "|Normal inhabitant of the oral ca"
        << QStringList{};
    // A negative ID still counts as present, so the V panel keeps its previous stamp.
    QTest::newRow("C. dubliniensis with ID -1 keeps V unstamped")
        << "INSERT INTO VBASE (ID, TAXA) VALUES (-1, 'C. dubliniensis');"
        << "SELECT lastupdated || ' ' || DBVersion FROM Panels WHERE panelcode = 'V'"
        << "2009-03-02 2.03" << QStringList{};
    // Another column order, and a column the likelihood must not read.
    QTest::newRow("QDBASE columns in another order")
        << "ALTER TABLE QDBASE RENAME TO QDOLD;\n"
           "CREATE TABLE QDBASE (ID INTEGER NOT NULL PRIMARY KEY, MLF DOUBLE, Remark TEXT, OXI DOUBLE, NO3 DOUBLE,"
           " IND DOUBLE, BANA DOUBLE, TRY DOUBLE, GGT DOUBLE, PYR DOUBLE, PRO DOUBLE, GLU DOUBLE, URE DOUBLE,"
           " ONPG DOUBLE, \"áGLU\" DOUBLE, \"àGLU\" DOUBLE, NAG DOUBLE, PHS DOUBLE, EST DOUBLE, TRD DOUBLE,"
           " ADH DOUBLE, FREQ SMALLINT, TAXA TEXT);\n"
           "INSERT INTO QDBASE SELECT ID, MLF, NULL, OXI, NO3, IND, BANA, TRY, GGT, PYR, PRO, GLU, URE, ONPG,"
           " \"áGLU\", \"àGLU\", NAG, PHS, EST, TRD, ADH, FREQ, TAXA FROM QDOLD;\n"
           "DROP TABLE QDOLD;"
        << "SELECT MLF FROM QDBASE WHERE ID = 62" << "0.282907" << QStringList{};
    // Dropping one test column makes the likelihood fail with error 3265, followed by the script's
    // failure line.
    QTest::newRow("a test column missing")
        << "ALTER TABLE QDBASE DROP COLUMN URE;"
        << "SELECT TAXA || ' ' || FREQ || ' ' || MLF FROM QDBASE WHERE ID = 62" << "Burk. pseudomallei 1500 0.191065"
        << QStringList{QStringLiteral("Error : 3265 Item cannot be found in the collection corresponding to the "
                                      "requested name or ordinal: column \"URE\" of table QDBASE.\r\n")
                       + ScriptFailure};
}

void TestPatch::dataQuirks()
{
    QFETCH(QString, change);
    QFETCH(QString, query);
    QFETCH(QString, holds);
    QFETCH(QStringList, messages);
    DataFixture fixture;
    const QString path = fixture.createDemo();
    DataFixture::execute(path, change);

    ScriptRun run(path);
    // Whole box texts are compared here, error line included, not just the places.
    QStringList shown;
    for (const auto &box : run.messageBox.shown)
        shown.append(box.text);
    QCOMPARE(shown, messages);
    // The error flag must be set exactly when a box was shown.
    QCOMPARE(run.errors.ErrorFlag(), !messages.isEmpty());
    QCOMPARE(DataFixture::value(path, query).toString(), holds);
}

// Runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPatch)
#include "tst_patch.moc"
