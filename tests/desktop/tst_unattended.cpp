// The built program itself, run without a window as an administrator would: options, exit
// statuses, the log it prints, and the data file it patches or leaves alone.
#include "patch0613/PatchContent.h"
#include "support/BothPrograms.h"
#include "support/DataFixture.h"
#include "support/FileStates.h"
#include "support/Files.h"
#include "support/Installation.h"
#include "support/LogRecords.h"
#include "support/OtherProgram.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Summary line a whole patch of the demo data prints as its next-to-last record: 34 renamed, 53
// notes written and 99 rows changed. Options, Outcomes and Restore each compare against it, and
// Restore also checks that a re-run after a restore prints the same counts.
const QString FirstRunSummary = QStringLiteral(
    "summary renamed 34, notes written 53, not found 0, failed 0, rows changed 99: Patch applied successfully.");

// Summary for a run that opened no data file. Every count is zero, and it comes just before the
// result record of an exit-2 run.
const QString NoDataFileSummary = QStringLiteral(
    "summary renamed 0, notes written 0, not found 0, failed 0, rows changed 0: No data file could be opened.");

// Reads one stored value from the patched table with a direct SQL query. OutputNeverStopsThePatch
// compares it with the value the patch leaves, which shows that rows were written even when the
// program's output could not be.
double Likelihood(const QString &path)
{
    return DataFixture::QueryValue(path.toStdString(), "SELECT MLF FROM QDBASE WHERE ID = 62").NumberValue();
}

} // namespace

// Each private slot is one test. QtTest runs each slot that has a matching _data slot once per row
// that the _data slot adds, and QFETCH reads that row's columns by name.
class TestUnattended : public QObject {
    Q_OBJECT

private slots:
    void Options_data();
    void Options();
    void Outcomes_data();
    void Outcomes();
    void OutputNeverStopsThePatch_data();
    void OutputNeverStopsThePatch();
    void WindowWithoutDisplayEndsPlainly();
    void LogFileOfRealRuns();
    void EveryRecordReadsBackByTheGrammar();
    void Restore_data();
    void Restore();
    void Check_data();
    void Check();
    void LogFileThatFailsLater_data();
    void LogFileThatFailsLater();
};

// Builds the same table of cases for every program in Programs. A row gives the data file's state
// and place, the arguments, and then what is expected: exit status, whether the file's bytes
// change, the summary line and the start of the last line. In this table, 0 is success or nothing
// to do, 3 is a dry run that would change the file, 2 is no data file and 64 is a usage error.
void TestUnattended::Options_data()
{
    AddProgramColumns();
    QTest::addColumn<QString>("file");          // the data file: "fresh", "patched" (after a run), "read-only" or "none"
    QTest::addColumn<bool>("beside");           // beside the program, or elsewhere
    QTest::addColumn<QStringList>("arguments"); // "FILE" stands for the data file's path
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<bool>("fileChanges");
    QTest::addColumn<QString>("summary");       // the line before the last; empty: not looked at
    QTest::addColumn<QString>("lastLine");      // what the last line of standard output begins with; empty: none

    for (const Program program : Programs) {
        // Every program other than the Linux build counts as Windows here. Only the "/S" row uses
        // this: a Windows build takes it as an unattended run (exit 0, file changed, first-run
        // summary), while the Linux build refuses it with 64.
        const bool windows = program != Program::Linux;
        const QString dryRun = QStringLiteral("--dry-run");
        const QString unattended = QStringLiteral("--unattended");
        const QString dataFile = QStringLiteral("--data-file");
        // Example: a fresh file beside the program and only --dry-run. The result is exit 3 and no
        // change, with the same counts as a real first run but the dry-run wording, and
        // "backup=none" because nothing was written.
        ProgramRow(program, "dry run, fresh file") << "fresh" << true << QStringList{dryRun} << 3 << false
            << "summary renamed 34, notes written 53, not found 0, failed 0, rows changed 99: "
               "Dry run: the patch would change the data file; nothing was written."
            << "result outcome=would-change exit=3 rows=99 failed=0 backup=none data-file=";
        ProgramRow(program, "dry run, read-only file elsewhere") << "read-only" << false << QStringList{dryRun, dataFile, "FILE"}
            << 3 << false << "" << "result outcome=would-change exit=3 ";
        // On a file already patched by a real run, the dry run finds all 34 renames missing ("not
        // found 34") and ends with nothing-to-do and exit 0.
        ProgramRow(program, "dry run after a complete run") << "patched" << true << QStringList{dryRun} << 0 << false
            << "summary renamed 0, notes written 0, not found 34, failed 0, rows changed 0: Dry run: nothing would change."
            << "result outcome=nothing-to-do exit=0 rows=0 failed=0 backup=none data-file=";
        ProgramRow(program, "dry run, missing file") << "none" << false << QStringList{dryRun, dataFile, "FILE"} << 2 << false
            << NoDataFileSummary << "result outcome=no-data-file exit=2 rows=0 failed=0 backup=none data-file=none";
        ProgramRow(program, "first run") << "fresh" << true << QStringList{unattended} << 0 << true << FirstRunSummary
            << "result outcome=applied exit=0 rows=99 failed=0 backup=";
        ProgramRow(program, "re-run") << "patched" << true << QStringList{unattended} << 0 << false
            << "summary renamed 0, notes written 0, not found 34, failed 0, rows changed 0: "
               "Patch 0613 was already applied; nothing was changed."
            << "result outcome=already-applied exit=0 rows=0 failed=0 backup=";
        ProgramRow(program, "data file elsewhere") << "fresh" << false << QStringList{unattended, "--data-file=FILE"} << 0 << true
            << FirstRunSummary << "result outcome=applied exit=0 rows=99 ";
        ProgramRow(program, "data file elsewhere, missing") << "none" << false << QStringList{unattended, dataFile, "FILE"} << 2
            << false << NoDataFileSummary << "result outcome=no-data-file exit=2 ";
        // For --help, the last line of standard output must be the last entry of the exit-status
        // list, the one for 77.
        ProgramRow(program, "help") << "none" << true << QStringList{"--help"} << 0 << false << ""
            << "  77  no permission to write the data file or its folder";
        ProgramRow(program, "version") << "none" << true << QStringList{"--version"} << 0 << false << "" << "ORVAPatch-0613 1.0.0.771";
        // These four rows are usage errors, so each expects exit 64. The empty summary and last
        // line mean neither is looked at; Options instead checks that standard output is empty and
        // that standard error opens with the refusal and the usage line.
        ProgramRow(program, "unknown option") << "fresh" << true << QStringList{unattended, "--quiet"} << 64 << false << "" << "";
        ProgramRow(program, "a path without its option") << "fresh" << true << QStringList{dryRun, "ORVAData.mdb"} << 64 << false << "" << "";
        ProgramRow(program, "data file option without a path") << "fresh" << true << QStringList{unattended, dataFile} << 64 << false << "" << "";
        ProgramRow(program, "log option without a file") << "fresh" << true << QStringList{unattended, "--log"} << 64 << false << "" << "";
        // The Windows spellings only where the program is built for Windows.
        ProgramRow(program, "a Windows silent switch") << "fresh" << true << QStringList{"/S"} << (windows ? 0 : 64) << windows
            << (windows ? FirstRunSummary : QString()) << (windows ? "result outcome=applied exit=0 rows=99 " : "");
        // With no mode option the program would open its window, but an unknown argument is
        // refused with 64 before that happens.
        ProgramRow(program, "the window with an unknown argument") << "fresh" << true << QStringList{"--quiet"} << 64 << false << "" << "";
    }
}

// Brings the data file to the row's state, then takes a snapshot of its bytes and of both folder
// listings. It runs the program once and checks the exit status, whether the bytes changed, that
// no file other than the backup appeared, and the output records the row and its options call for.
void TestUnattended::Options()
{
    QFETCH_PROGRAM(program);
    QFETCH(QString, file);
    QFETCH(bool, beside);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(bool, fileChanges);
    const QString unattended = QStringLiteral("--unattended");
    QFETCH(QString, summary);
    QFETCH(QString, lastLine);
    Installation installation(program);
    DataFixture elsewhere;
    // The DataFixture folder is created for every row but is used only when the data file is not
    // beside the program.
    const QString path = beside ? installation.DataFileBeside()
                                : QString::fromStdString(elsewhere.Folder() + "/ORVAData.mdb");
    // "none" writes no file at all, so the program finds nothing there. The rows that use it
    // expect exit 2 or need no file.
    if (file != QLatin1String("none"))
        DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
    // A "patched" file is made by a real unattended run on the same path. QCOMPARE returns from
    // the test if that run does not end with 0.
    if (file == QLatin1String("patched"))
        QCOMPARE(installation.Run({QStringLiteral("--unattended"), QStringLiteral("--data-file"), installation.Named(path)})
                     .exitStatus,
                 0);
    // Read permission only, for owner, group and others. The dry-run row on this file still
    // expects exit 3 with no change, because a dry run never writes.
    if (file == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Replaces the text "FILE" inside each argument, so both the lone "FILE" and
    // "--data-file=FILE" get the path.
    arguments.replaceInStrings(QStringLiteral("FILE"), installation.Named(path));
    const std::string dataFolder = QFileInfo(path).path().toStdString();
    const std::string programFolder = installation.Folder().toStdString();
    // These snapshots are taken after the setup runs. The run under test is then measured against
    // the file as the row describes it, not against the demo data.
    const std::string before = ContentOf(path.toStdString());
    const std::vector<std::string> dataFolderBefore = Listing(dataFolder);
    const std::vector<std::string> programFolderBefore = Listing(programFolder);

    const Installation::Result run = installation.Run(arguments);
    QCOMPARE(run.exitStatus, exitStatus);
    // A byte comparison, so any write at all counts as a change, even one that leaves the same
    // rows.
    QCOMPARE(ContentOf(path.toStdString()) != before, fileChanges);
    // The Windows program's rows are the Linux program's on the same file.
    if (program != Program::Linux && fileChanges)
        QVERIFY(DataFixture::Dump(path.toStdString()) == RowsTheLinuxProgramLeaves(before));
    // Nothing is created beside the data file or the program (no journal, lock or scratch copy)
    // but the backup a patch that writes makes first.
    const auto withBackup = [&](const std::string &folder, std::vector<std::string> files) {
        // The backup's name is expected only in the data file's folder and only when the run
        // changed the file. Every other new name in either folder fails the comparison.
        if (fileChanges && folder == dataFolder)
            files.push_back("ORVAData-before-0613.mdb");
        // Both sides become sets, so the order in which the folders are listed does not matter.
        return std::set<std::string>(files.cbegin(), files.cend());
    };
    const auto listed = [](const std::string &folder) {
        const std::vector<std::string> files = Listing(folder);
        return std::set<std::string>(files.cbegin(), files.cend());
    };
    QCOMPARE(listed(dataFolder), withBackup(dataFolder, dataFolderBefore));
    QCOMPARE(listed(programFolder), withBackup(programFolder, programFolderBefore));
    if (!lastLine.isEmpty()) {
        QVERIFY2(!run.out.isEmpty(), qPrintable(run.err));
        QVERIFY2(run.out.last().startsWith(lastLine), qPrintable(run.out.last()));
    }
    // Checked only when the last line is a result record. It must end with the data file as the
    // program records it, or with "none" when there is no file.
    if (!run.out.isEmpty() && run.out.last().startsWith(QStringLiteral("result "))) {
        const QString named = file == QLatin1String("none") ? QStringLiteral("none") : installation.Recorded(path);
        QVERIFY2(run.out.last().endsWith(QStringLiteral(" data-file=") + named), qPrintable(run.out.last()));
        // A named backup is expected when this run wrote the file. It is also expected on an
        // unattended re-run of a patched file, since the earlier run's copy is still there.
        // Example: the "re-run" row does not change the file, yet still expects the copy's name;
        // "dry run after a complete run" lacks --unattended and expects "none".
        const QString backup = fileChanges || (file == QLatin1String("patched") && arguments.contains(unattended))
            ? installation.Recorded(QFileInfo(path).dir().filePath(QStringLiteral("ORVAData-before-0613.mdb")))
            : QStringLiteral("none");
        QVERIFY2(run.out.last().contains(QStringLiteral(" backup=") + backup + QLatin1Char(' ')), qPrintable(run.out.last()));
    }
    // The summary is the line just before the result. Reading index size minus 2 assumes at least
    // two output lines, which every row with a summary has.
    if (!summary.isEmpty())
        QCOMPARE(run.out.at(run.out.size() - 2), summary);
    // A usage error prints nothing on standard output. Standard error must open with "unknown
    // argument: " and hold a usage line on a later line.
    if (exitStatus == 64) {
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.startsWith(QStringLiteral("unknown argument: ")));
        QVERIFY(run.err.contains(QStringLiteral("\nusage: ORVAPatch-0613 ")));
    }
    // With no data file, the file must still be absent after the run. Standard output holds
    // exactly two lines, the summary and the result.
    if (exitStatus == 2) {
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(run.out.size(), 2);
    }
    // The help must name each option. Each exit status must start exactly one line, written with
    // two leading spaces as the list's format has it, so "  1 " does not match "  13".
    if (arguments.contains(QStringLiteral("--help"))) {
        for (const char *option : {"--unattended", "--dry-run", "--data-file PATH", "--verbose", "--help", "--version"})
            QVERIFY2(run.out.filter(QLatin1String(option)).size() >= 1, option);
        // The trailing space in each pattern keeps " 7" from matching the start of "  70" or "
        // 73".
        for (const char *status : {"  0 ", "  1 ", "  2 ", "  3 ", "  64 ", "  69 ", "  70 ", "  73 ", "  75 ", "  77 "})
            QCOMPARE(run.out.filter(QRegularExpression(QLatin1Char('^') + QLatin1String(status))).size(), 1);
    }
    // Only the dry run on a fresh file gets here. Every line it prints must parse as a record, and
    // each "renamed" step record is kept without its final value, the taxon's id.
    if (file == QLatin1String("fresh") && exitStatus == 3) {
        // Every rename is named, old and new, with its step and panel.
        std::vector<std::vector<std::string>> renames;
        for (const QString &line : run.out) {
            const std::optional<ParsedRecord> record = ParseRecord(line.toStdString());
            QVERIFY2(record, qPrintable(line));
            const std::vector<std::string> values = record->Values();
            if (record->name == "step" && values.at(2) == "renamed")
                renames.push_back({values.begin(), values.end() - 1}); // without the taxon's id
        }
        std::vector<std::vector<std::string>> expected;
        for (const EditStep &step : Patch0613::EditSteps) {
            // The panel is the taxa table's name without its last four characters. For example,
            // "TLWBASE" (7 characters) gives "TLW".
            const std::string panel(step.taxaTable, std::strlen(step.taxaTable) - 4);
            // Only steps that have a new name produce a rename. The expected records keep
            // EditSteps order, so the comparison also checks the order in which the program prints
            // them.
            if (step.newName)
                expected.push_back({std::to_string(step.number), panel, "renamed", step.name, "->", step.newName, "id"});
        }
        QCOMPARE(renames, expected);
        QVERIFY(run.out.contains(QStringLiteral("history added")));
    }
    // Any run that is not a usage error and has a file prints nothing on standard error, and its
    // first record names the data file.
    if (exitStatus != 64 && file != QLatin1String("none")) {
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(run.out.first(), QStringLiteral("data-file ") + installation.Recorded(path));
    }
}

// Cases where the data file fails, is missing, or is found only through the stored setting. The
// message column is text that the single box record on standard error must contain. Its "\\n" is a
// backslash and an n, because a box's line breaks are written escaped inside one record.
void TestUnattended::Outcomes_data()
{
    AddProgramColumns();
    QTest::addColumn<QString>("beside");   // "demo", "broken" (script fails) or "" (none)
    QTest::addColumn<QString>("setting");  // "demo" names a data file elsewhere, "" none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("message");  // a text standard error must hold

    for (const Program program : Programs) {
        const QStringList unattended{QStringLiteral("--unattended")};
        // "broken" is the demo data with the GKM panel's row deleted, which makes the patch script
        // fail with exit 1. The dry run fails the same way.
        ProgramRow(program, "failing data file") << "broken" << "" << unattended << 1
            << "\\nPatch Failed to update ORVA Quanta GKM Database\" answer OK";
        ProgramRow(program, "failing data file, dry run") << "broken" << "" << QStringList{"--dry-run"} << 1
            << "\\nPatch Failed to update ORVA Quanta GKM Database\" answer OK";
        ProgramRow(program, "no data file") << "" << "" << unattended << 2
            << "message \"ORVA Patch 0613\" \"ORVA Patch failed to locate the ORVAData.mdb data file at ";
        // No file beside the program, and the setting names a demo file elsewhere. The run must
        // use that file and end with 0, and the empty message means standard error must be empty.
        ProgramRow(program, "the setting's path") << "" << "demo" << unattended << 0 << "";
    }
}

// Builds the data file or setting the row describes and runs the program once. It then checks the
// exit status, the box records on standard error, and what each outcome prints on standard output.
void TestUnattended::Outcomes()
{
    QFETCH_PROGRAM(program);
    QFETCH(QString, beside);
    QFETCH(QString, setting);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, message);
    Installation installation(program);
    if (!beside.isEmpty()) {
        DataFixture::Execute(installation.DataFileBeside().toStdString(), DataFixture::DemoSql());
        if (beside == QLatin1String("broken"))
            DataFixture::Execute(installation.DataFileBeside().toStdString(), "DELETE FROM Panels WHERE panelcode = 'GKM';");
    }
    // Created for every row, but only the "demo" setting row puts a file in it. That row then
    // expects the program to report that path.
    DataFixture elsewhere;
    if (setting == QLatin1String("demo"))
        installation.SetDataPathSetting(QString::fromStdString(elsewhere.CreateDemo()));

    const Installation::Result run = installation.Run(arguments);
    QCOMPARE(run.exitStatus, exitStatus);
    // One record per box, whatever line breaks its text holds.
    const QStringList boxes = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Skipping empty parts drops the final newline, so a run with no box yields zero records and a
    // run with one box yields exactly one.
    QCOMPARE(boxes.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QVERIFY2(boxes.first().startsWith(QStringLiteral("message \"ORVA Patch 0613\" \"")), qPrintable(run.err));
        QVERIFY2(boxes.first().contains(message), qPrintable(run.err));
    }
    // A failure still records work done before the error: the TLW stamp record and exactly one
    // "script failed Error 3021" line. The summary shows 13 renamed, 12 notes, 1 failed and 28
    // rows, with wording that differs between a dry run and a real run.
    if (exitStatus == 1) {
        QVERIFY(run.out.contains(QStringLiteral("stamp TLW changed 06/18/2013 6.13")));
        QVERIFY(run.out.filter(QRegularExpression(QStringLiteral("^script failed Error 3021 "))).size() == 1);
        const QString outcome = arguments.contains(QStringLiteral("--dry-run"))
            ? QStringLiteral("Dry run: a failure was reported; the patch would not apply.")
            : QStringLiteral("Patch was not applied.");
        QCOMPARE(run.out.at(run.out.size() - 2),
                 QStringLiteral("summary renamed 13, notes written 12, not found 0, failed 1, rows changed 28: ") + outcome);
        QVERIFY2(run.out.last().startsWith(QStringLiteral("result outcome=not-applied exit=1 rows=28 failed=1 ")),
                 qPrintable(run.out.last()));
    }
    // With no data file, the whole of standard output is the summary and the result. There is no
    // "data-file" record and no window or step records.
    if (exitStatus == 2)
        QCOMPARE(run.out, (QStringList{NoDataFileSummary, QStringLiteral("result outcome=no-data-file exit=2 rows=0 "
                                                                         "failed=0 backup=none data-file=none")}));
    // When the setting is used, the first record names the file elsewhere and the run patches it
    // as a first run. No file is created beside the program.
    if (!setting.isEmpty()) {
        QCOMPARE(run.out.first(),
                 QStringLiteral("data-file ") + installation.Recorded(QString::fromStdString(elsewhere.Folder() + "/ORVAData.mdb")));
        QCOMPARE(run.out.at(run.out.size() - 2), FirstRunSummary);
        QVERIFY(!QFileInfo::exists(installation.DataFileBeside()));
    }
}

// Each row is a bash command that starts "$0" with "$@" while its standard output is unusable. The
// program must still finish the patch with exit 0.
void TestUnattended::OutputNeverStopsThePatch_data()
{
    QTest::addColumn<QString>("shellCommand");

    // ">&-" closes descriptor 1 before exec, so every write to standard output fails. The second
    // row also closes standard error.
    QTest::newRow("standard output closed") << "exec \"$0\" \"$@\" >&-";
    QTest::newRow("standard output and error closed") << "exec \"$0\" \"$@\" >&- 2>&-";
    // The test's own process ignores the broken-pipe signal; the program must not rely on that.
    QTest::newRow("reader gone") << "env --default-signal=PIPE \"$0\" \"$@\" | true; exit ${PIPESTATUS[0]}";
}

// Runs each command with --verbose for the most output, then requires exit 0, the patched value in
// the data file, and exactly one history row.
void TestUnattended::OutputNeverStopsThePatch()
{
    QFETCH(QString, shellCommand);
    Installation installation;
    DataFixture::Execute(installation.DataFileBeside().toStdString(), DataFixture::DemoSql());
    const QStringList arguments{QStringLiteral("--unattended"), QStringLiteral("--verbose")};

    QCOMPARE(installation.Run(arguments, {QStringLiteral("bash"), QStringLiteral("-c"), shellCommand}).exitStatus, 0);
    QCOMPARE(Likelihood(installation.DataFileBeside()), 0.282907);
    QCOMPARE(DataFixture::PatchHistoryRows(installation.DataFileBeside().toStdString()),
             1);
}

// Splits the log into its lines, dropping empty ones, so the newline after the last record adds no
// empty record.
QStringList LogRecords(const QString &path)
{
    return QString::fromStdString(ContentOf(path.toStdString())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Without --unattended the program wants a window. With no display it must end with 69, write one
// line on standard error pointing to --unattended, print nothing on standard output, and leave the
// data file's rows alone.
void TestUnattended::WindowWithoutDisplayEndsPlainly()
{
    Installation installation;
    DataFixture::Execute(installation.DataFileBeside().toStdString(), DataFixture::DemoSql());
    const auto dumpBefore = DataFixture::Dump(installation.DataFileBeside().toStdString());
    const QString log = QDir(installation.Folder()).filePath(QStringLiteral("patch.log"));

    // The two names passed are the variables a Qt program uses to find its display. The run is
    // expected to find none.
    const Installation::Result run = installation.Run({QStringLiteral("--log"), log}, {},
                                                      {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("WAYLAND_DISPLAY")});
    QCOMPARE(run.exitStatus, 69);
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.last().contains(QStringLiteral("--unattended")), qPrintable(lines.last()));
    QVERIFY(run.out.isEmpty());
    // A deployment tool that reads the log learns why nothing happened.
    const QStringList records = LogRecords(log);
    // The log still gets a complete run: the start record and a result record with outcome
    // no-display and data-file=none.
    QCOMPARE(records.size(), 2);
    QVERIFY(records.first().startsWith(QStringLiteral("start time=")));
    QCOMPARE(records.last(), QStringLiteral("result outcome=no-display exit=69 rows=0 failed=0 backup=none data-file=none"));
    QCOMPARE(DataFixture::Dump(installation.DataFileBeside().toStdString()), dumpBefore);
}


// Three runs append to one log file: a failing patch, a usage error and a successful patch. The
// test then reads the log back run by run against each run's console output. A last run whose log
// cannot be opened must stop before it touches the data file.
void TestUnattended::LogFileOfRealRuns()
{
    Installation installation;
    const QString path = installation.DataFileBeside();
    DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
    // A failing step: its box goes to the log file as well as to standard error.
    DataFixture::Execute(path.toStdString(), "DELETE FROM Panels WHERE panelcode = 'GKM';");
    const QString logPath = QDir(installation.Folder()).filePath(QStringLiteral("rollout.log"));
    const QStringList logged{QStringLiteral("--log"), logPath};

    const Installation::Result failed = installation.Run(QStringList{"--unattended", "--verbose"} + logged);
    QCOMPARE(failed.exitStatus, 1);
    // Even a usage error writes its header and result to the log; the header's data file is
    // "none".
    const Installation::Result usage = installation.Run(QStringList{"--unattended", "--quiet"} + logged);
    QCOMPARE(usage.exitStatus, 64);
    // Replaces the file the failed run left with fresh demo data, so the third run applies the
    // whole patch.
    QVERIFY(QFile::remove(path));
    DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
    // The "--log=PATH" spelling is used here, the separate "--log PATH" form above.
    const Installation::Result applied = installation.Run(QStringList{"--log=" + logPath, "--unattended"});
    QCOMPARE(applied.exitStatus, 0);

    const QStringList records = LogRecords(logPath);
    // Header record: a local ISO time with its offset, then host, user, program name, version and
    // data file. Captures 1 to 4 are time, host, user and data file.
    const QRegularExpression header(QStringLiteral(
        "^start time=(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d) host=(\\S+) user=(\\S+) "
        "program=ORVAPatch-0613 version=1\\.0\\.0\\.771 data-file=(\\S+)$"));
    const QStringList headers = records.filter(header);
    // Three headers show that the log is appended to and never replaced.
    QCOMPARE(headers.size(), 3);
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The indexes of the header lines split the log into the three runs.
        if (header.match(records.at(i)).hasMatch())
            starts.append(i);
    }
    const QRegularExpressionMatch first = header.match(headers.first());
    QCOMPARE(first.captured(2), QSysInfo::machineHostName());
    // The user must be the name of the effective user the test runs as, looked up by its uid.
    QCOMPARE(first.captured(3), QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    QCOMPARE(first.captured(4), path);
    // The header's time must lie within 600 seconds of now, in either direction.
    QVERIFY(qAbs(QDateTime::fromString(first.captured(1), Qt::ISODate).secsTo(QDateTime::currentDateTime())) < 600);
    // The second header belongs to the usage error, which was refused before any data file was
    // looked for.
    QVERIFY(headers.at(1).endsWith(QStringLiteral(" data-file=none")));

    // Each run: its header, then what it printed, its boxes among them, the result last.
    const qsizetype second = starts.at(1);
    const qsizetype third = starts.at(2);
    QCOMPARE(starts.first(), 0);
    // Records between the first and second headers belong to the failed run. Once its single box
    // record is removed, they must equal its standard output line for line, in order.
    const QStringList failedRecords = records.mid(1, second - 1);
    const QStringList boxes = failed.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(boxes.size(), 1);
    QStringList printedWithBox = failedRecords;
    printedWithBox.removeAll(boxes.first());
    QCOMPARE(printedWithBox, failed.out);
    QVERIFY(failedRecords.contains(QStringLiteral("window \"Status: Error in Orva Patch\"")));
    QVERIFY(failedRecords.last().startsWith(QStringLiteral("result outcome=not-applied exit=1 ")));
    // The refused run logs nothing but its result: 64, with zero rows and no backup or file.
    QCOMPARE(records.mid(second + 1, third - second - 1),
             QStringList{QStringLiteral("result outcome=usage exit=64 rows=0 failed=0 backup=none data-file=none")});
    // From the third header to the end is the successful run, and it must equal that run's
    // standard output exactly.
    QCOMPARE(records.mid(third + 1), applied.out);
    QVERIFY(applied.err.isEmpty());

    // A log file that cannot be written stops the run before it reads or writes anything.
    DataFixture elsewhere;
    const std::string other = elsewhere.CreateDemo();
    const std::string untouched = ContentOf(other);
    // The log path lies in a folder that does not exist. The run must end with 73, print "log-file
    // refused" with the path on standard error, print nothing on standard output, and leave the
    // other data file's bytes as they were.
    const Installation::Result unlogged = installation.Run(
        {"--unattended", "--data-file", QString::fromStdString(other), "--log", QStringLiteral("/nonexistent/folder/rollout.log")});
    QCOMPARE(unlogged.exitStatus, 73);
    QVERIFY2(unlogged.err.startsWith(QStringLiteral("log-file refused /nonexistent/folder/rollout.log ")), qPrintable(unlogged.err));
    QVERIFY(unlogged.out.isEmpty());
    QCOMPARE(ContentOf(other), untouched);
}

// Every record of a real log, read back by the README's grammar alone: the runs of a patch, a
// failing patch and a restore, with --verbose, in a folder named with blanks, quotes, an
// equals sign, braces and letters outside ASCII. Each value that names a file is that file.
void TestUnattended::EveryRecordReadsBackByTheGrammar()
{
    // Every path in this test lies in the folder below, so each record value that names a file
    // must survive quoting and come back through ParseRecord unchanged.
    Installation installation;
    // The name holds blanks, double quotes, a semicolon, an equals sign, braces and non-ASCII
    // letters, which a value in a record must carry intact.
    const QString folder = QDir(installation.Folder()).filePath(QStringLiteral("Labor \"Nord\" 2013; α=β {x} ½"));
    QVERIFY(QDir().mkpath(folder));
    const std::string dataPath = QDir(folder).filePath(QStringLiteral("ORVAData.mdb")).toStdString();
    const std::string failingPath = QDir(folder).filePath(QStringLiteral("Other copy.mdb")).toStdString();
    const std::string keptPath = QDir(folder).filePath(QStringLiteral("ORVAData-after-0613.mdb")).toStdString();
    DataFixture::Execute(dataPath, DataFixture::DemoSql());
    // The second copy gets the demo data and the GKM row deletion in one script, so the patch
    // fails on it.
    DataFixture::Execute(failingPath, DataFixture::DemoSql() + "DELETE FROM Panels WHERE panelcode = 'GKM';");
    // Each data file's copy, and the bytes it must hold.
    const std::map<std::string, std::pair<std::string, std::string>> backups = {
        {dataPath, {QDir(folder).filePath(QStringLiteral("ORVAData-before-0613.mdb")).toStdString(), ContentOf(dataPath)}},
        {failingPath,
         {QDir(folder).filePath(QStringLiteral("Other copy-before-0613.mdb")).toStdString(), ContentOf(failingPath)}},
    };
    const QString logPath = QDir(folder).filePath(QStringLiteral("rollout.log"));
    // Each run uses --verbose and appends to the same log, so the log holds every record kind
    // these three runs can print.
    const auto run = [&](const QString &mode, const std::string &path) {
        return installation
            .Run({mode, QStringLiteral("--verbose"), QStringLiteral("--data-file"), QString::fromStdString(path),
                  QStringLiteral("--log"), logPath})
            .exitStatus;
    };
    QCOMPARE(run(QStringLiteral("--unattended"), dataPath), 0);
    QCOMPARE(run(QStringLiteral("--unattended"), failingPath), 1);
    // The restore runs on the file patched above, and its own start record names that file again.
    QCOMPARE(run(QStringLiteral("--restore"), dataPath), 0);

    std::set<std::string> names;
    std::string runPath; // the data file of the run whose records are read
    // Finds the EditStep whose number, written as text, equals the value from a step record.
    const auto stepOf = [](const std::string &number) -> const EditStep & {
        const auto &steps = Patch0613::EditSteps;
        return *std::find_if(steps.begin(), steps.end(), [&](const auto &step) { return number == std::to_string(step.number); });
    };
    for (const QString &line : LogRecords(logPath)) {
        const std::optional<ParsedRecord> record = ParseRecord(line.toStdString());
        QVERIFY2(record, qPrintable(line));
        names.insert(record->name);
        const std::vector<std::string> values = record->Values();
        // A start record sets the data file for every record after it, until the next start
        // record.
        if (record->name == "start") {
            runPath = record->Field("data-file").value_or("");
            QVERIFY2(runPath == dataPath || runPath == failingPath, qPrintable(line));
            QCOMPARE(record->Field("program").value_or(""), std::string("ORVAPatch-0613"));
        } else if (record->name == "data-file") {
            QCOMPARE(values, std::vector<std::string>{runPath});
        } else if (record->name == "backup") {
            // The copy on disk holds the data file as it was.
            QCOMPARE(values, std::vector<std::string>{backups.at(runPath).first});
            QCOMPARE(ContentOf(values.front()), backups.at(runPath).second);
        } else if (record->name == "result") {
            // Every result record in this log carries six fields and names both the run's data
            // file and its copy. The failing run's result therefore names the copy too.
            QCOMPARE(record->Field("data-file").value_or(""), runPath);
            QCOMPARE(record->Field("backup").value_or(""), backups.at(runPath).first);
            QCOMPARE(record->fields.size(), std::size_t(6));
        } else if (record->name == "restore") {
            // A restore record has two values: an action and a path. "kept" names the kept patched
            // file, and any other action names the data file; either path must exist.
            QCOMPARE(values.size(), std::size_t(2));
            QCOMPARE(values.back(), values.front() == "kept" ? keptPath : dataPath);
            QVERIFY(QFileInfo::exists(QString::fromStdString(values.back())));
        } else if (record->name == "message") {
            // "TITLE" "TEXT" answer BUTTON, the text's line breaks kept.
            QCOMPARE(values.size(), std::size_t(4));
            QCOMPARE(values.at(0), std::string("ORVA Patch 0613"));
            QVERIFY2(values.at(1).find("\nPatch Failed to update ORVA Quanta GKM Database") != std::string::npos,
                     qPrintable(line));
            QCOMPARE(values.at(2), std::string("answer"));
        } else if (record->name == "window") {
            QCOMPARE(values.size(), std::size_t(1));
            // Only window records that state the database path are compared, and that path must be
            // the run's data file.
            if (values.front().rfind("Database path: ", 0) == 0)
                QCOMPARE(values.front(), "Database path: " + runPath);
        } else if (record->name == "step" && values.at(2) == "renamed") {
            // step N PANEL renamed OLD -> NEW id ID
            const EditStep &step = stepOf(values.at(0));
            QCOMPARE(values.at(3), std::string(step.name));
            QCOMPARE(values.at(4), std::string("->"));
            QCOMPARE(values.at(5), std::string(step.newName));
        } else if (record->name == "step" && (values.at(2) == "found" || values.at(2) == "not-found")) {
            QCOMPARE(values.at(3), std::string(stepOf(values.at(0)).name));
        } else if (record->name == "stamp") {
            // stamp PANEL changed|unchanged DATE VERSION
            const auto &stamps = Patch0613::PanelStamps;
            const auto stamp = std::find_if(std::begin(stamps), std::end(stamps),
                                            [&](const auto &s) { return values.at(0) == s.panelCode; });
            QVERIFY2(stamp != std::end(stamps), qPrintable(line));
            // The second value may be either "changed" or "unchanged", so it is copied from the
            // record itself. Panel, date and version must match the stamp that PanelStamps lists
            // for that panel.
            QCOMPARE(values, (std::vector<std::string>{stamp->panelCode, values.at(1), stamp->lastUpdated, stamp->dbVersion}));
        }
    }
    // The set of names must be exactly these thirteen. Every kind must appear in these three runs,
    // and a record of any kind not listed fails the test.
    const std::set<std::string> expected = {"start", "data-file", "window", "probabilities", "stamp", "step", "script",
                                            "history", "backup", "message", "summary", "result", "restore"};
    QCOMPARE(names, expected);
}

// Cases for --restore. The state column gives what lies beside the program beforehand,
// dataFileEnds says whether the data file ends as the original rows or keeps its bytes, and why is
// the text standard error must hold. Exit 1 is a refused restore, 2 means there is nothing to
// restore from, 3 is a dry run and 75 is a data file in use.
void TestUnattended::Restore_data()
{
    AddProgramColumns();
    QTest::addColumn<QString>("state");        // what stands beside the program before --restore
    QTest::addColumn<QStringList>("arguments"); // after --restore
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("dataFileEnds");  // "original", "patched" or "unchanged"
    QTest::addColumn<QString>("why");           // what standard error must tell; empty: nothing

    for (const Program program : Programs) {
        ProgramRow(program, "after a patch") << "patched" << QStringList{} << 0 << "restored" << "original" << "";
        ProgramRow(program, "dry run") << "patched" << QStringList{"--dry-run"} << 3 << "would-change" << "unchanged" << "";
        // A restore stopped at each of its writes: the next one completes it.
        ProgramRow(program, "stopped keeping the patched file") << "kept half" << QStringList{} << 0 << "restored" << "original" << "";
        // A whole kept copy with no other trace: the restore goes on from its next write.
        ProgramRow(program, "stopped after keeping the patched file") << "kept" << QStringList{} << 0 << "restored" << "original" << "";
        ProgramRow(program, "stopped copying the backup") << "restoring half" << QStringList{} << 0 << "restored" << "original" << "";
        ProgramRow(program, "stopped before its rename") << "restoring" << QStringList{} << 0 << "restored" << "original" << "";
        // Once the rename is done, the data file already holds the backup's rows. The restore
        // reports already-restored and leaves the bytes as they are.
        ProgramRow(program, "stopped after its rename") << "renamed" << QStringList{} << 0 << "already-restored" << "unchanged" << "";
        ProgramRow(program, "data file reached through a link") << "linked" << QStringList{} << 0 << "restored" << "original" << "";
        // Windows, which Wine shows a symbolic link to as the file itself, finds the file's identity.
        ProgramRow(program, "backup is a link to the data file") << "backup linked" << QStringList{} << 1 << "not-applied"
            << "unchanged"
            << (program == Program::Linux ? "it is not a file of its own" : "it is the data file itself under another name");
        // The copy's Panels rows differ from the data file's, so it is refused as a copy of some
        // other data file.
        ProgramRow(program, "backup is another laboratory's file") << "backup of another laboratory" << QStringList{} << 1
            << "not-applied" << "unchanged" << "its rows in Panels are not the data file's, so it is not a copy of this data file.";
        ProgramRow(program, "no backup") << "fresh" << QStringList{} << 2 << "no-data-file" << "unchanged"
            << "There is no backup copy ";
        ProgramRow(program, "no data file") << "none" << QStringList{} << 2 << "no-data-file" << "unchanged"
            << "failed to locate the ORVAData.mdb data file";
        ProgramRow(program, "backup already patched") << "backup patched" << QStringList{} << 1 << "not-applied" << "unchanged"
            << "its update history already names Patch 0613, so it is not from before the patch.";
        ProgramRow(program, "backup of another data file") << "backup of another" << QStringList{} << 1 << "not-applied"
            << "unchanged" << "so it is not a copy of this data file.";
        ProgramRow(program, "damaged backup") << "backup damaged" << QStringList{} << 1 << "not-applied" << "unchanged"
            << "cannot be restored: it cannot be read";
        ProgramRow(program, "patched file's name taken") << "after taken" << QStringList{} << 1 << "not-applied" << "unchanged"
            << "stands where the patched file would be kept; move it away first.";
        // Another program holds the file open for writing, so the restore ends with 75 and the
        // 3045 message and changes nothing.
        ProgramRow(program, "data file locked") << "locked" << QStringList{} << 75 << "not-applied" << "unchanged"
            << "Error : 3045 The data file is in use by another program; close the compendium and try again";
        ProgramRow(program, "another patch at work", PatchLockNotOnWindows) << "lock held" << QStringList{} << 75 << "not-applied" << "unchanged"
            << "Error : 3045 The patch is already running on this data file.";
    }
}

// Prepares the row's state: usually a whole patch first, then a change to the copy, a kept file or
// a partial file, or a lock. It runs --restore once, then checks either that nothing changed or
// that the original rows are back with the patched file kept. For a completed restore it also
// requires that the patch then applies again as on a first run.
void TestUnattended::Restore()
{
    QFETCH_PROGRAM(program);
    QFETCH(QString, state);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, outcome);
    QFETCH(QString, dataFileEnds);
    QFETCH(QString, why);
    Installation installation(program);
    const QString path = installation.DataFileBeside();
    const QDir folder(installation.Folder());
    // The data file reached through a link beside the program lies in a folder of its own,
    // with its copies beside it.
    const bool linked = state == QLatin1String("linked");
    // For the linked case, the real file and its copies live in "data", and the path beside the
    // program is a symbolic link to it.
    const QDir realFolder(linked ? folder.filePath(QStringLiteral("data")) : folder.path());
    const QString realPath = realFolder.filePath(QStringLiteral("ORVAData.mdb"));
    const QString backup = realFolder.filePath(QStringLiteral("ORVAData-before-0613.mdb"));
    const QString kept = realFolder.filePath(QStringLiteral("ORVAData-after-0613.mdb"));
    std::map<std::string, DataFixture::Rows> original;
    if (linked) {
        QVERIFY(folder.mkdir(QStringLiteral("data")));
        // QFile::link makes the second path a symbolic link to the first.
        QVERIFY(QFile::link(realPath, path));
    }
    if (state != QLatin1String("none")) {
        DataFixture::Execute(realPath.toStdString(), DataFixture::DemoSql());
        // The original rows are read through the path beside the program, which in the linked case
        // reads through the link.
        original = DataFixture::Dump(path.toStdString());
    }
    // Every state except "none" and "fresh" starts from a whole unattended run, which leaves the
    // patched file and the copy made before it.
    if (state != QLatin1String("none") && state != QLatin1String("fresh"))
        QCOMPARE(installation.Run({QStringLiteral("--unattended")}).exitStatus, 0);
    // Taken for every state, including "none" and "fresh". Only the rows that restore compare
    // against it.
    const auto patched = DataFixture::Dump(path.toStdString());
    if (state == QLatin1String("backup patched")) {
        QVERIFY(QFile::remove(backup));
        // The copy is replaced with a copy of the patched file, whose history already names Patch
        // 0613.
        QVERIFY(QFile::copy(path, backup));
    } else if (state == QLatin1String("backup of another")) {
        // One extra history row is enough to make the copy differ from the data file's own
        // history.
        DataFixture::Execute(backup.toStdString(), "INSERT INTO updates (Reason) VALUES ('Patch 0512');");
    } else if (state == QLatin1String("backup damaged")) {
        DamageTable(backup.toStdString(), "updates");
    } else if (state == QLatin1String("after taken")) {
        WriteContent(kept.toStdString(), "someone's file");
    } else if (state == QLatin1String("kept half")) {
        // The first 4096 bytes of the patched file under the kept name plus ".partial", as if the
        // restore stopped while copying it.
        WriteContent(kept.toStdString() + ".partial", ContentOf(path.toStdString()).substr(0, 4096));
    } else if (state == QLatin1String("kept") || state == QLatin1String("restoring half")
               || state == QLatin1String("restoring") || state == QLatin1String("renamed")) {
        // These four states all start with a whole kept copy. "restoring half" adds half of the
        // copy's bytes in a ".restoring.partial" file, "restoring" adds all of them in a
        // ".restoring" file, and "renamed" puts them in the data file itself.
        QVERIFY(QFile::copy(path, kept));
        const std::string backupBytes = ContentOf(backup.toStdString());
        if (state == QLatin1String("restoring half"))
            WriteContent(path.toStdString() + ".restoring.partial", backupBytes.substr(0, backupBytes.size() / 2));
        else if (state == QLatin1String("restoring"))
            WriteContent(path.toStdString() + ".restoring", backupBytes);
        else if (state == QLatin1String("renamed"))
            WriteContent(path.toStdString(), backupBytes);
    } else if (state == QLatin1String("backup linked")) {
        QVERIFY(QFile::remove(backup));
        // The copy's name becomes a symbolic link to the data file.
        QVERIFY(QFile::link(path, backup));
    } else if (state == QLatin1String("backup of another laboratory")) {
        // Only one panel's description changes, so the copy still looks like demo data but its
        // Panels rows differ from the data file's.
        DataFixture::Execute(backup.toStdString(), "UPDATE Panels SET description = 'Our own panel' WHERE panelcode = 'NH';");
    }
    const std::string before = ContentOf(path.toStdString());
    const std::vector<std::string> filesBefore = Listing(folder.path().toStdString());
    // The patch's lock beside the data file. tryLock(0) takes it without waiting, and it is held
    // until after the run.
    QLockFile otherPatch(path + QStringLiteral(".lock"));
    if (state == QLatin1String("lock held"))
        QVERIFY(otherPatch.tryLock(0));
    // Taken last: reading the file in this process would drop this process's locks on it.
    std::unique_ptr<OtherProgram> otherProgram;
    if (state == QLatin1String("locked"))
        otherProgram = std::make_unique<OtherProgram>(path.toStdString(), OtherProgram::Lock::Writing);

    const Installation::Result run = installation.Run(QStringList{QStringLiteral("--restore")} + arguments);
    // Both holders are released before anything is read, so the checks and the later run see the
    // file free.
    otherProgram.reset();
    otherPatch.unlock();

    QCOMPARE(run.exitStatus, exitStatus);
    // Every restore row expects rows=0, because a restore changes no rows itself.
    QVERIFY2(run.out.last().startsWith(QStringLiteral("result outcome=%1 exit=%2 rows=0 ").arg(outcome).arg(exitStatus)),
             qPrintable(run.out.last()));
    // Standard error is empty exactly when no reason is expected. An empty reason also makes the
    // contains check pass.
    QCOMPARE(run.err.isEmpty(), why.isEmpty());
    QVERIFY2(run.err.contains(why), qPrintable(run.err));
    // A restore that does nothing must leave the same bytes and the same folder listing. A dry run
    // must still name the data file it would replace.
    if (dataFileEnds == QLatin1String("unchanged")) {
        QCOMPARE(ContentOf(path.toStdString()), before);
        QCOMPARE(Listing(folder.path().toStdString()), filesBefore); // no copy, lock or journal left
        if (exitStatus == 3)
            QVERIFY(run.out.contains(QStringLiteral("restore would-replace ") + installation.Recorded(path)));
        return;
    }
    // Restored: the original rows are back, the patched file is kept beside them, the backup stays;
    // the real file is replaced, a link to it stays a link.
    QCOMPARE(DataFixture::Dump(path.toStdString()), original);
    QCOMPARE(DataFixture::Dump(kept.toStdString()), patched);
    QCOMPARE(DataFixture::Dump(backup.toStdString()), original);
    QCOMPARE(QFileInfo(path).isSymLink(), linked);
    QCOMPARE(run.out.last(), QStringLiteral("result outcome=restored exit=0 rows=0 failed=0 backup=%1 data-file=%2")
                                 .arg(installation.Recorded(backup), installation.Recorded(path)));
    // Exactly two restore records, in this order: the patched file kept, then the real file
    // replaced. In the linked case, that is the file the link points to, not the link.
    QCOMPARE(run.out.filter(QRegularExpression(QStringLiteral("^restore "))),
             (QStringList{QStringLiteral("restore kept ") + installation.Recorded(kept),
                          QStringLiteral("restore replaced ") + installation.Recorded(realPath)}));
    const std::vector<std::string> files = Listing(realFolder.path().toStdString());
    // In the linked case the real folder is "data" and does not hold the program, so the program
    // file is expected only in the plain case.
    std::set<std::string> expected = {"ORVAData.mdb", "ORVAData-before-0613.mdb", "ORVAData-after-0613.mdb"};
    if (!linked)
        expected.insert(installation.ProgramFileName().toStdString());
    QCOMPARE(std::set<std::string>(files.cbegin(), files.cend()), expected);
    // The patch applies again after a restore, onto the same rows as the first time.
    const Installation::Result again = installation.Run({QStringLiteral("--unattended")});
    QCOMPARE(again.exitStatus, 0);
    QCOMPARE(again.out.at(again.out.size() - 2), FirstRunSummary);
    QCOMPARE(DataFixture::Dump(path.toStdString()), patched);
}

// Defines main: it starts a Qt application without a GUI and runs every test slot of
// TestUnattended.
QTEST_GUILESS_MAIN(TestUnattended)
void TestUnattended::Check_data()
{
    // The data file as a PC may hold it: "fresh", "patched" (after a whole run), "partly"
    // (a run whose GKM renames were refused: the other steps written, no history row),
    // "undone" (patched, then step 1's rename put back by hand), "no-history" (patched, its
    // history row removed), "later" (patched, then a later patch in the history), "access"
    // (an Access file, for which Linux has no driver) or "none".
    QTest::addColumn<QString>("file");
    // What holds it meanwhile: "" nothing, "reading" or "writing" another program's
    // connection (the compendium open), "patch" another patch's lock beside it.
    QTest::addColumn<QString>("holder");
    // Exit 0 means the file is patched, 3 not patched, 2 no data file and 69 no driver.
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("result"); // the result record, PATH standing for the data file

    // A patched file reports zero differing checks and no "first" field.
    const QString patched = QStringLiteral("result outcome=patched exit=0 rows=0 failed=0 backup=none data-file=PATH differing=0");
    // For a file that is not patched, "differing" counts the failed checks, and "first" names up
    // to three of them in order.
    const QString fresh = QStringLiteral("result outcome=not-patched exit=3 rows=99 failed=0 backup=none data-file=PATH "
                                         "differing=%1 first=\"probabilities; step 1 TLW; step 2 TLW\"");
    // A fresh demo file fails 67 checks and would change 99 rows, and its first differences are
    // the probabilities and the first two TLW steps.
    QTest::newRow("fresh") << "fresh" << "" << 3 << fresh.arg(67);
    QTest::newRow("patched") << "patched" << "" << 0 << patched;
    // The GKM renames were refused, so 7 checks differ and 12 rows would change, starting with
    // steps 8 to 10 on GKM.
    QTest::newRow("partly patched") << "partly" << "" << 3
        << "result outcome=not-patched exit=3 rows=12 failed=0 backup=none data-file=PATH "
           "differing=7 first=\"step 8 GKM; step 9 GKM; step 10 GKM\"";
    QTest::newRow("a rename undone by hand") << "undone" << "" << 3
        << "result outcome=not-patched exit=3 rows=2 failed=0 backup=none data-file=PATH differing=1 first=\"step 1 TLW\"";
    // With every row patched but the history row removed, only the history check differs: one row,
    // one difference.
    QTest::newRow("no history row") << "no-history" << "" << 3
        << "result outcome=not-patched exit=3 rows=1 failed=0 backup=none data-file=PATH differing=1 first=history";
    // A later patch in the history counts as patched, even though this row also puts step 1's TLW
    // name back by hand.
    QTest::newRow("a later patch in the history") << "later" << "" << 0 << patched;
    // Another program reading or writing the file, or another patch's lock, does not change what
    // --check answers, because the check only reads.
    QTest::newRow("patched, the compendium reading it") << "patched" << "reading" << 0 << patched;
    QTest::newRow("fresh, the compendium writing to it") << "fresh" << "writing" << 3 << fresh.arg(67);
    QTest::newRow("patched, another patch at work on it") << "patched" << "patch" << 0 << patched;
    QTest::newRow("no data file") << "none" << "" << 2
        << "result outcome=no-data-file exit=2 rows=0 failed=0 backup=none data-file=none";
    // An Access file on Linux ends with 69 and a reason field in the result.
    QTest::newRow("no driver") << "access" << "" << 69
        << "result outcome=no-driver exit=69 rows=0 failed=0 backup=none data-file=PATH "
           "reason=\"no 64-bit Microsoft Access ODBC driver is installed\"";
}

// Builds the data file's state with real runs and direct SQL, and sets up an optional holder. It
// runs --check once, then requires the expected result record, unchanged bytes, an unchanged
// folder listing, and the expected standard error.
void TestUnattended::Check()
{
    QFETCH(QString, file);
    QFETCH(QString, holder);
    QFETCH(int, exitStatus);
    QFETCH(QString, result);
    Installation installation;
    DataFixture data;
    const std::string path = data.Folder() + "/ORVAData.mdb";
    const QString nativePath = QString::fromStdString(path);
    if (file == QLatin1String("access")) {
        // A small file in Access format, which this program has no driver to open.
        WriteContent(path, std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(2048, '\0'));
    } else if (file != QLatin1String("none")) {
        DataFixture::Execute(path, DataFixture::DemoSql());
        if (file == QLatin1String("partly"))
            DataFixture::Execute(path, "CREATE TRIGGER refuse BEFORE UPDATE ON GKMBASE BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        if (file != QLatin1String("fresh")) {
            // The setup runs skip the backup, so the folder snapshot below holds only what the
            // check must leave alone.
            const int status = installation.Run({"--unattended", "--no-backup", "--data-file", nativePath}).exitStatus;
            QCOMPARE(status, file == QLatin1String("partly") ? 1 : 0);
        }
        if (file == QLatin1String("undone"))
            DataFixture::Execute(path, "UPDATE TLWBASE SET TAXA = 'B. capillosus' WHERE TAXA = 'Pseud. capillosus';");
        if (file == QLatin1String("no-history"))
            DataFixture::Execute(path, "DELETE FROM updates WHERE Reason = 'Patch 0613';");
        if (file == QLatin1String("later"))
            DataFixture::Execute(path, "INSERT INTO updates (Date, Minor, Build, Reason) VALUES ('2014-07-14', 0, 802, 'Patch 0714');"
                                       "UPDATE TLWBASE SET TAXA = 'B. capillosus' WHERE TAXA = 'Pseud. capillosus';");
    }
    std::unique_ptr<OtherProgram> compendium;
    if (holder == QLatin1String("reading") || holder == QLatin1String("writing"))
        compendium = std::make_unique<OtherProgram>(path, holder == QLatin1String("reading") ? OtherProgram::Lock::Reading
                                                                                              : OtherProgram::Lock::Writing);
    // A second patch's lock: an exclusive, non-blocking flock on the ".lock" file beside the data
    // file, held across the check and closed after it.
    const int patchLock = holder == QLatin1String("patch")
        ? ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)
        : -1;
    if (patchLock >= 0)
        QCOMPARE(::flock(patchLock, LOCK_EX | LOCK_NB), 0);
    const std::string before = ContentOf(path);
    const std::vector<std::string> listing = Listing(data.Folder());

    // --check runs with no write option, so the bytes and the listing after it must equal those
    // before.
    const Installation::Result run = installation.Run({"--check", "--data-file", nativePath});
    if (patchLock >= 0)
        ::close(patchLock);
    QCOMPARE(run.exitStatus, exitStatus);
    QVERIFY(!run.out.isEmpty());
    QCOMPARE(run.out.last(), QString(result).replace(QStringLiteral("PATH"), nativePath));
    // Read only: the same bytes, and nothing made beside the file (no journal, lock or copy).
    QCOMPARE(ContentOf(path), before);
    QCOMPARE(Listing(data.Folder()), listing);
    // Exit 69 must explain the missing driver on standard error. Exit 2 is not looked at, and
    // every other status must leave standard error empty.
    if (exitStatus == 69)
        QVERIFY2(run.err.contains(QStringLiteral("this 64-bit program needs the 64-bit Microsoft Access ODBC driver")),
                 qPrintable(run.err));
    else if (exitStatus != 2)
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
}

// A patch that succeeds but cannot finish its log ends with 74 instead of 0. The check keeps its
// own "not patched" status, 3.
void TestUnattended::LogFileThatFailsLater_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("result"); // how the result record on standard output begins
    QTest::addColumn<bool>("patched");   // the data file is patched all the same

    // A run that succeeded says its log may lack the result; an answer other than success
    // (the check's "not patched") stands as it is.
    QTest::newRow("a patch") << QStringList{"--unattended"} << 74 << "result outcome=applied exit=74 rows=99 " << true;
    QTest::newRow("a check") << QStringList{"--check"} << 3 << "result outcome=not-patched exit=3 rows=99 " << false;
}

// A log file that opened but cannot be written to its end, as on a full disk: here the file
// has reached the size the system lets the program write (RLIMIT_FSIZE, which fails the write
// with EFBIG). The run goes on; the console's result names the failure, and the exit status of
// a run that succeeded says the log may lack the result.
void TestUnattended::LogFileThatFailsLater()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, result);
    QFETCH(bool, patched);
    Installation installation;
    DataFixture data;
    const std::string path = data.CreateDemo();
    const std::string log = data.Folder() + "/rollout.log";
    // Room for the header record and a few more under the limit, which the data file and its
    // copy stay well below.
    constexpr int limit = 4 << 20;
    WriteContent(log, std::string(limit - 400, '#') + "\n");
    // prlimit starts the program with RLIMIT_FSIZE set to the limit, so a write past 4194304 bytes
    // in any file fails with EFBIG.
    const QStringList limited = {"prlimit", QStringLiteral("--fsize=%1").arg(limit), "--"};

    const Installation::Result run = installation.Run(
        arguments + QStringList{"--data-file", QString::fromStdString(path), "--log", QString::fromStdString(log)}, limited);
    QCOMPARE(run.exitStatus, exitStatus);
    QVERIFY2(run.out.last().startsWith(result), qPrintable(run.out.last()));
    // The result record ends with the failure's system text, quoted as the log-failed field.
    QVERIFY2(run.out.last().endsWith(QStringLiteral(" log-failed=\"File too large\"")), qPrintable(run.out.last()));
    // Standard error holds only this one line, naming the log file and the same text.
    QCOMPARE(run.err, QStringLiteral("log-file failed %1 \"File too large\"\n").arg(QString::fromStdString(log)));
    // The patch writes its history row despite the log failure; the check writes none.
    QCOMPARE(DataFixture::PatchHistoryRows(path), patched ? 1 : 0);
    // What fitted stayed: the header record, cut where the limit is.
    const std::string written = ContentOf(log);
    // The log stops at exactly the limit, so the records that fit were written and the last one
    // was cut at the limit.
    QCOMPARE(written.size(), std::size_t(limit));
    // The run's start record comes right after the filler's newline.
    QVERIFY(written.find("\nstart time=") != std::string::npos);
}

#include "tst_unattended.moc"
