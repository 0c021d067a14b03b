// The built program itself, run without a window as an administrator would: options, exit
// statuses, the log it prints, and the data file it patches or leaves alone.
#include "patch0613/PatchContent.h"
#include "support/DataFixture.h"
#include "support/Files.h"
#include "support/Installation.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <set>

namespace {

const QString FirstRunSummary = QStringLiteral(
    "summary renamed 34, notes written 53, not found 0, failed 0, rows changed 99: Patch applied successfully.");

const QString NoDataFileSummary = QStringLiteral(
    "summary renamed 0, notes written 0, not found 0, failed 0, rows changed 0: No data file could be opened.");

double Likelihood(const QString &path)
{
    return DataFixture::QueryValue(path.toStdString(), "SELECT MLF FROM QDBASE WHERE ID = 62").NumberValue();
}

} // namespace

class TestUnattended : public QObject {
    Q_OBJECT

private slots:
    void Options_data();
    void Options();
    void Outcomes_data();
    void Outcomes();
    void OutputNeverStopsThePatch_data();
    void OutputNeverStopsThePatch();
    void WindowWithoutDisplayEndsPlainly_data();
    void WindowWithoutDisplayEndsPlainly();
};

void TestUnattended::Options_data()
{
    QTest::addColumn<QString>("file");          // the data file: "fresh", "patched" (after a run), "read-only" or "none"
    QTest::addColumn<bool>("beside");           // beside the program, or elsewhere
    QTest::addColumn<QStringList>("arguments"); // "FILE" stands for the data file's path
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<bool>("fileChanges");
    QTest::addColumn<QString>("summary");       // the line before the last; empty: not looked at
    QTest::addColumn<QString>("lastLine");      // what the last line of standard output begins with; empty: none

    const QString dryRun = QStringLiteral("--dry-run");
    const QString unattended = QStringLiteral("--unattended");
    const QString dataFile = QStringLiteral("--data-file");
    QTest::newRow("dry run, fresh file") << "fresh" << true << QStringList{dryRun} << 3 << false
        << "summary renamed 34, notes written 53, not found 0, failed 0, rows changed 99: "
           "Dry run: the patch would change the data file; nothing was written."
        << "result outcome=would-change exit=3 rows=99 failed=0 backup=none data-file=";
    QTest::newRow("dry run, read-only file elsewhere") << "read-only" << false << QStringList{dryRun, dataFile, "FILE"}
        << 3 << false << "" << "result outcome=would-change exit=3 ";
    QTest::newRow("dry run after a complete run") << "patched" << true << QStringList{dryRun} << 0 << false
        << "summary renamed 0, notes written 0, not found 34, failed 0, rows changed 0: Dry run: nothing would change."
        << "result outcome=nothing-to-do exit=0 rows=0 failed=0 backup=none data-file=";
    QTest::newRow("dry run, missing file") << "none" << false << QStringList{dryRun, dataFile, "FILE"} << 2 << false
        << NoDataFileSummary << "result outcome=no-data-file exit=2 rows=0 failed=0 backup=none data-file=none";
    QTest::newRow("first run") << "fresh" << true << QStringList{unattended} << 0 << true << FirstRunSummary
        << "result outcome=applied exit=0 rows=99 failed=0 backup=";
    QTest::newRow("re-run") << "patched" << true << QStringList{unattended} << 0 << false
        << "summary renamed 0, notes written 0, not found 34, failed 0, rows changed 0: "
           "Patch 0613 was already applied; nothing was changed."
        << "result outcome=already-applied exit=0 rows=0 failed=0 backup=";
    QTest::newRow("data file elsewhere") << "fresh" << false << QStringList{unattended, "--data-file=FILE"} << 0 << true
        << FirstRunSummary << "result outcome=applied exit=0 rows=99 ";
    QTest::newRow("data file elsewhere, missing") << "none" << false << QStringList{unattended, dataFile, "FILE"} << 2
        << false << NoDataFileSummary << "result outcome=no-data-file exit=2 ";
    QTest::newRow("help") << "none" << true << QStringList{"--help"} << 0 << false << ""
        << "  77  no permission to write the data file or its folder";
    QTest::newRow("version") << "none" << true << QStringList{"--version"} << 0 << false << "" << "ORVAPatch-0613 1.0.0.771";
    QTest::newRow("unknown option") << "fresh" << true << QStringList{unattended, "--quiet"} << 64 << false << "" << "";
    QTest::newRow("a path without its option") << "fresh" << true << QStringList{dryRun, "ORVAData.mdb"} << 64 << false << "" << "";
    QTest::newRow("data file option without a path") << "fresh" << true << QStringList{unattended, dataFile} << 64 << false << "" << "";
    QTest::newRow("log option without a file") << "fresh" << true << QStringList{unattended, "--log"} << 64 << false << "" << "";
    // The Windows spellings only where the program is built for Windows.
    QTest::newRow("a Windows silent switch") << "fresh" << true << QStringList{"/S"} << 64 << false << "" << "";
    QTest::newRow("the window with an unknown argument") << "fresh" << true << QStringList{"--quiet"} << 64 << false << "" << "";
}

void TestUnattended::Options()
{
    QFETCH(QString, file);
    QFETCH(bool, beside);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(bool, fileChanges);
    const QString unattended = QStringLiteral("--unattended");
    QFETCH(QString, summary);
    QFETCH(QString, lastLine);
    Installation installation;
    DataFixture elsewhere;
    const QString path = beside ? installation.DataFileBeside()
                                : QString::fromStdString(elsewhere.Folder() + "/ORVAData.mdb");
    if (file != QLatin1String("none"))
        DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
    if (file == QLatin1String("patched"))
        QCOMPARE(installation.Run({QStringLiteral("--unattended"), QStringLiteral("--data-file"), path}).exitStatus, 0);
    if (file == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    arguments.replaceInStrings(QStringLiteral("FILE"), path);
    const std::string dataFolder = QFileInfo(path).path().toStdString();
    const std::string programFolder = installation.Folder().toStdString();
    const std::string before = ContentOf(path.toStdString());
    const std::vector<std::string> dataFolderBefore = Listing(dataFolder);
    const std::vector<std::string> programFolderBefore = Listing(programFolder);

    const Installation::Result run = installation.Run(arguments);
    QCOMPARE(run.exitStatus, exitStatus);
    QCOMPARE(ContentOf(path.toStdString()) != before, fileChanges);
    // Nothing is created beside the data file or the program (no journal, lock or scratch copy)
    // but the backup a patch that writes makes first.
    const auto withBackup = [&](const std::string &folder, std::vector<std::string> files) {
        if (fileChanges && folder == dataFolder)
            files.push_back("ORVAData-before-0613.mdb");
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
    if (!run.out.isEmpty() && run.out.last().startsWith(QStringLiteral("result "))) {
        const QString named = file == QLatin1String("none") ? QStringLiteral("none") : QDir::toNativeSeparators(path);
        QVERIFY2(run.out.last().endsWith(QStringLiteral(" data-file=") + named), qPrintable(run.out.last()));
        const QString backup = fileChanges || (file == QLatin1String("patched") && arguments.contains(unattended))
            ? QFileInfo(path).dir().filePath(QStringLiteral("ORVAData-before-0613.mdb"))
            : QStringLiteral("none");
        QVERIFY2(run.out.last().contains(QStringLiteral(" backup=") + backup + QLatin1Char(' ')), qPrintable(run.out.last()));
    }
    if (!summary.isEmpty())
        QCOMPARE(run.out.at(run.out.size() - 2), summary);
    if (exitStatus == 64) {
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.startsWith(QStringLiteral("unknown argument: ")));
        QVERIFY(run.err.contains(QStringLiteral("\nusage: ORVAPatch-0613 ")));
    }
    if (exitStatus == 2) {
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(run.out.size(), 2);
    }
    if (arguments.contains(QStringLiteral("--help"))) {
        for (const char *option : {"--unattended", "--dry-run", "--data-file PATH", "--verbose", "--help", "--version"})
            QVERIFY2(run.out.filter(QLatin1String(option)).size() >= 1, option);
        for (const char *status : {"  0 ", "  1 ", "  2 ", "  3 ", "  64 ", "  69 ", "  70 ", "  75 ", "  77 "})
            QCOMPARE(run.out.filter(QRegularExpression(QLatin1Char('^') + QLatin1String(status))).size(), 1);
    }
    if (file == QLatin1String("fresh") && exitStatus == 3) {
        // Every rename is named, old and new, with its step and panel.
        for (const Patch0613::EditStep &step : Patch0613::EditSteps) {
            if (!step.newName)
                continue;
            const QString record = QStringLiteral("step %1 %2 renamed \"%3\" -> \"%4\" id ")
                                       .arg(step.number)
                                       .arg(QString::fromUtf8(step.taxaTable).chopped(4), QString::fromUtf8(step.name),
                                            QString::fromUtf8(step.newName));
            QVERIFY2(run.out.filter(record).size() == 1, qPrintable(record));
        }
        QVERIFY(run.out.contains(QStringLiteral("history added")));
    }
    if (exitStatus != 64 && file != QLatin1String("none")) {
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(run.out.first(), QStringLiteral("data-file ") + QDir::toNativeSeparators(path));
    }
}

void TestUnattended::Outcomes_data()
{
    QTest::addColumn<QString>("beside");   // "demo", "broken" (script fails) or "" (none)
    QTest::addColumn<QString>("setting");  // "demo" names a data file elsewhere, "" none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("message");  // a text standard error must hold

    const QStringList unattended{QStringLiteral("--unattended")};
    QTest::newRow("failing data file") << "broken" << "" << unattended << 1
        << "\\nPatch Failed to update ORVA Quanta QD Database\" answer OK";
    QTest::newRow("failing data file, dry run") << "broken" << "" << QStringList{"--dry-run"} << 1
        << "\\nPatch Failed to update ORVA Quanta QD Database\" answer OK";
    QTest::newRow("no data file") << "" << "" << unattended << 2
        << "message \"ORVA Patch 0613\" \"ORVA Patch failed to locate the ORVAData.mdb data file at ";
    QTest::newRow("the setting's path") << "" << "demo" << unattended << 0 << "";
}

void TestUnattended::Outcomes()
{
    QFETCH(QString, beside);
    QFETCH(QString, setting);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, message);
    Installation installation;
    if (!beside.isEmpty()) {
        DataFixture::Execute(installation.DataFileBeside().toStdString(), DataFixture::DemoSql());
        if (beside == QLatin1String("broken"))
            DataFixture::Execute(installation.DataFileBeside().toStdString(), "DELETE FROM Panels WHERE panelcode = 'GKM';");
    }
    DataFixture elsewhere;
    if (setting == QLatin1String("demo"))
        installation.SetDataPathSetting(QString::fromStdString(elsewhere.CreateDemo()));

    const Installation::Result run = installation.Run(arguments);
    QCOMPARE(run.exitStatus, exitStatus);
    // One record per box, whatever line breaks its text holds.
    const QStringList boxes = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(boxes.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QVERIFY2(boxes.first().startsWith(QStringLiteral("message \"ORVA Patch 0613\" \"")), qPrintable(run.err));
        QVERIFY2(boxes.first().contains(message), qPrintable(run.err));
    }
    if (exitStatus == 1) {
        QVERIFY(run.out.contains(QStringLiteral("stamp TLW changed \"06/18/2013\" \"6.13\"")));
        QVERIFY(run.out.filter(QRegularExpression(QStringLiteral("^script failed Error 3021 "))).size() == 1);
        const QString outcome = arguments.contains(QStringLiteral("--dry-run"))
            ? QStringLiteral("Dry run: a failure was reported; the patch would not apply.")
            : QStringLiteral("Patch was not applied.");
        QCOMPARE(run.out.at(run.out.size() - 2),
                 QStringLiteral("summary renamed 13, notes written 12, not found 0, failed 1, rows changed 28: ") + outcome);
        QVERIFY2(run.out.last().startsWith(QStringLiteral("result outcome=not-applied exit=1 rows=28 failed=1 ")),
                 qPrintable(run.out.last()));
    }
    if (exitStatus == 2)
        QCOMPARE(run.out, (QStringList{NoDataFileSummary, QStringLiteral("result outcome=no-data-file exit=2 rows=0 "
                                                                         "failed=0 backup=none data-file=none")}));
    if (!setting.isEmpty()) {
        QCOMPARE(run.out.first(), QString::fromStdString("data-file " + elsewhere.Folder() + "/ORVAData.mdb"));
        QCOMPARE(run.out.at(run.out.size() - 2), FirstRunSummary);
        QVERIFY(!QFileInfo::exists(installation.DataFileBeside()));
    }
}

void TestUnattended::OutputNeverStopsThePatch_data()
{
    QTest::addColumn<QString>("shellCommand");

    QTest::newRow("standard output closed") << "exec \"$0\" \"$@\" >&-";
    QTest::newRow("standard output and error closed") << "exec \"$0\" \"$@\" >&- 2>&-";
    // The test's own process ignores the broken-pipe signal; the program must not rely on that.
    QTest::newRow("reader gone") << "env --default-signal=PIPE \"$0\" \"$@\" | true; exit ${PIPESTATUS[0]}";
}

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

void TestUnattended::WindowWithoutDisplayEndsPlainly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList{};
}

void TestUnattended::WindowWithoutDisplayEndsPlainly()
{
    QFETCH(QStringList, arguments);
    Installation installation;
    DataFixture::Execute(installation.DataFileBeside().toStdString(), DataFixture::DemoSql());
    const auto dumpBefore = DataFixture::Dump(installation.DataFileBeside().toStdString());

    const Installation::Result run = installation.Run(arguments, {}, {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("WAYLAND_DISPLAY")});
    QCOMPARE(run.exitStatus, 69);
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size() > 1, !arguments.isEmpty());
    QVERIFY(arguments.isEmpty() || run.err.startsWith(QStringLiteral("unknown argument: --quiet\nusage: ")));
    QVERIFY2(lines.last().contains(QStringLiteral("--unattended")), qPrintable(lines.last()));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(DataFixture::Dump(installation.DataFileBeside().toStdString()), dumpBefore);
}

QTEST_GUILESS_MAIN(TestUnattended)
#include "tst_unattended.moc"
