// Start-up in the real window: where the data file is looked for, what the window then shows,
// the start-up failure paths, Cancel and Exit, and the error report's message.
#include "shell/gui/WindowRun.h"
#include "shell/log/LogFile.h"
#include "shell/platform/MessageBox.h"
#include "support/DataFixture.h"
#include "support/DesktopHarness.h"
#include "support/Files.h"
#include "support/OtherProgram.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The one %1 is filled with the program folder, or with the path given by --data-file when one was
// named, so this single constant checks both cases; the \r\n breaks the text into the two
// paragraphs the box shows.
const QString NotFoundMessage = QStringLiteral(
    "ORVA Patch failed to locate the ORVAData.mdb data file at %1 ... the patch cannot update ORVA.\r\n"
    "Please be sure that ORVA is installed on this computer and the patch EXE is copied to the folder that "
    "contains the ORVA.EXE file. If you continue to experience problems, contact Kestrun Technical Service.");

// A window whose status bar fails once, as a broken control would.
class FailingStatusWindow : public PatchWindow {
public:
    // Overrides the status-bar setter so that the first call throws a RunError and every later
    // call goes on to PatchWindow. This lets FailureAfterTheWindowIsShown fail start-up after the
    // window is already on screen.
    void SetStatusText(const std::string &text) override
    {
        if (failNext) {
            // Cleared before the throw, so only one call fails; status text set later, for example
            // while the error is handled, reaches the real bar.
            failNext = false;
            // The code and text are what FailureAfterTheWindowIsShown expects back in the critical
            // box, in the form "Error : <code> <text>".
            throw RunError(-2147024809, "The parameter is incorrect.");
        }
        PatchWindow::SetStatusText(text);
    }
    // Starts true so that the very first status update fails.
    bool failNext = true;
};

} // namespace

// Each slot builds its own DesktopHarness, so no files, settings or boxes carry over from one test
// to the next; each _data slot supplies the QFETCH rows for the slot of the same name.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void LocatesTheDataFile_data();
    void LocatesTheDataFile();
    void OpenFailureReasonIsShown_data();
    void OpenFailureReasonIsShown();
    void NoDriverIsSaidPlainly_data();
    void NoDriverIsSaidPlainly();
    void FailureAfterTheWindowIsShown();
    void CancelClosesWithoutQuestion();
    void FileInUseIsSaidPlainly();
    void ExitOffersToStartTheMainApplication_data();
    void ExitOffersToStartTheMainApplication();
    void WindowRunEndsWithTheOutcome_data();
    void WindowRunEndsWithTheOutcome();
};

void TestStartup::LocatesTheDataFile_data()
{
    QTest::addColumn<bool>("beside");        // a data file beside the program
    // "file": names an existing data file elsewhere; "missing": names a path with no file;
    // "malformed": a settings file Qt cannot parse; "unreadable": a folder where it belongs
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("named");      // --data-file: "file" (a third one) or "missing"
    QTest::addColumn<QString>("opened");     // "beside", "setting", "named" or "" (none)

    // Columns are beside, setting, named, then the file expected open; an empty last column means
    // start-up fails and nothing is opened.
    QTest::newRow("beside the program") << true << "" << "" << "beside";
    QTest::newRow("beside the program, setting ignored") << true << "file" << "" << "beside";
    // With no file beside the program, the setting is the next place looked, and its file is
    // opened.
    QTest::newRow("second attempt at the setting") << false << "file" << "" << "setting";
    QTest::newRow("neither, no setting") << false << "" << "" << "";
    // A setting that names an absent file counts for nothing: with no file beside either, start-up
    // fails.
    QTest::newRow("neither, setting names a missing file") << false << "missing" << "" << "";
    QTest::newRow("beside, setting names a missing file") << true << "missing" << "" << "beside";
    // Malformed or unreadable settings do not stop start-up when a file sits beside the program.
    QTest::newRow("beside, malformed settings") << true << "malformed" << "" << "beside";
    QTest::newRow("beside, unreadable settings") << true << "unreadable" << "" << "beside";
    QTest::newRow("neither, malformed settings") << false << "malformed" << "" << "";
    // A name on the command line wins over both the file beside the program and the setting.
    QTest::newRow("named on the command line") << true << "file" << "file" << "named";
    // A named path that is missing ends the search: the file beside the program exists but is not
    // tried.
    QTest::newRow("named but missing, nothing else tried") << true << "file" << "missing" << "";
}

void TestStartup::LocatesTheDataFile()
{
    QFETCH(bool, beside);
    QFETCH(QString, setting);
    QFETCH(QString, named);
    QFETCH(QString, opened);
    DesktopHarness harness;
    // Three separate fixtures, the harness and these two, put the beside, setting and named files
    // in different folders, so the opened path shows which one was chosen.
    DataFixture elsewhere;
    DataFixture third;
    ProgramOptions options;
    if (!named.isEmpty())
        options.dataFile = named == QLatin1String("file") ? third.CreateDemo() : third.Folder() + "/missing.mdb";
    const QString namedPath = QString::fromStdString(options.dataFile);
    if (beside)
        harness.CreateDemoFile();
    QString settingValue;
    if (setting == QLatin1String("file"))
        settingValue = QString::fromStdString(elsewhere.CreateDemo());
    else if (setting == QLatin1String("missing"))
        settingValue = QString::fromStdString(elsewhere.Folder() + "/ORVAData.mdb");
    if (!settingValue.isEmpty())
        harness.SetDataPathSetting(settingValue);
    if (setting == QLatin1String("malformed")) {
        QVERIFY(QDir().mkpath(QFileInfo(harness.SettingsFile()).path()));
        QFile ini(harness.SettingsFile());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The section header has no closing bracket, so Qt cannot parse the file even though
        // DataPath names a real demo file; the rows expect that file never to be opened.
        ini.write(("[QLSData\nDataPath=" + elsewhere.CreateDemo() + "\n").c_str());
    } else if (setting == QLatin1String("unreadable")) {
        // Makes a directory at the settings file's own path, so the path exists but cannot be read
        // as a settings file.
        QVERIFY(QDir().mkpath(harness.SettingsFile()));
    }

    const bool started = harness.Start(options);
    // Start succeeds exactly when the row names a file to open.
    QCOMPARE(started, !opened.isEmpty());
    // A failed start ends with status 2; a successful one has no end status yet, since the window
    // stays open.
    QCOMPARE(harness.EndedWith(), started ? std::nullopt : std::optional<int>(2));
    QCOMPARE(harness.ApplyButton()->isEnabled(), started);
    // The window is visible either way: on failure the box is shown over it.
    QVERIFY(harness.Window().isVisible());
    // Tick 0 is set only when a file was opened; tick 1 never at start-up.
    QCOMPARE(harness.Ticked(0), started);
    QVERIFY(!harness.Ticked(1));
    QVERIFY(!harness.Program().ErrorFlag());
    if (started) {
        QVERIFY(harness.messageBox.shown.isEmpty());
        QCOMPARE(harness.StatusPanel(1), QStringLiteral("Click Apply to apply the patch."));
        QCOMPARE(harness.StatusPanel(2), QStringLiteral("Ver: 1.0.771 "));
        // Chooses the expected path: the file beside the program, the command-line path, or
        // otherwise the setting's value.
        const QString path = opened == QLatin1String("beside") ? harness.DataFileBesideProgram()
            : opened == QLatin1String("named")                 ? namedPath
                                                               : settingValue;
        QCOMPARE(harness.PathBar(), QStringLiteral("Database path: ") + path);
        QCOMPARE(QString::fromStdString(harness.Program().OpenFile()->DataPath()), path);
        QVERIFY(harness.Program().OpenFile()->IsOpen());
        return;
    }
    // One message naming the program folder (or the file named); the path bar names the path
    // last tried.
    QCOMPARE(harness.messageBox.shown.size(), 1);
    // Names the program folder when nothing was given on the command line, otherwise the named
    // path.
    QCOMPARE(harness.messageBox.shown.first().text, NotFoundMessage.arg(named.isEmpty() ? harness.ProgramFolder() : namedPath));
    QCOMPARE(harness.messageBox.shown.first().title, QStringLiteral("ORVA Patch 0613"));
    QCOMPARE(harness.messageBox.shown.first().style, MsgStyle::OkOnly);
    if (!named.isEmpty()) {
        QCOMPARE(harness.PathBar(), QStringLiteral("Database path: ") + namedPath);
        QVERIFY(!QFileInfo::exists(namedPath));
        return;
    }
    // With no name given, the path bar ends with the setting's value, which is empty for the rows
    // without a usable setting. For example, "neither, no setting" expects just "Database path: ".
    QCOMPARE(harness.PathBar(), QStringLiteral("Database path: ") + settingValue);
    QVERIFY(!QFileInfo::exists(harness.DataFileBesideProgram()));
    // The setting's value is empty (no setting, or a malformed settings file) or names a file that
    // does not exist.
    QVERIFY(settingValue.isEmpty() || !QFileInfo::exists(settingValue));
}

void TestStartup::OpenFailureReasonIsShown_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file beside the program
    QTest::addColumn<QString>("reason");

    // Plain text stands where the data file should be, so the file exists but cannot be opened.
    QTest::newRow("not a database") << QByteArray("Not a database at all.\n") << "not a data file of a known format";
}

void TestStartup::OpenFailureReasonIsShown()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    DesktopHarness harness;
    QFile beside(harness.DataFileBesideProgram());
    WriteContent(beside.fileName().toStdString(), content.toStdString());

    QVERIFY(!harness.Start());
    QCOMPARE(harness.EndedWith(), std::optional<int>(2));
    // A windowed program has no console: the reason stands in the box, under its own text.
    QCOMPARE(harness.messageBox.shown.size(), 1);
    // The reason follows the not-found text on a line of its own, after the file's path and ": ".
    QCOMPARE(harness.messageBox.shown.first().text, NotFoundMessage.arg(harness.ProgramFolder()) + QStringLiteral("\r\n")
                                                        + harness.DataFileBesideProgram() + QStringLiteral(": ") + reason);
    QVERIFY(!harness.ApplyButton()->isEnabled());
    // The size is unchanged, so the failed open wrote nothing to the file.
    QCOMPARE(beside.size(), qint64(content.size()));
}

// An Access file where this program's bitness has no Access driver: not a missing file, but a
// driver to install, or the other program to use where the other bitness has one.
void TestStartup::NoDriverIsSaidPlainly_data()
{
    QTest::addColumn<bool>("otherDriver");
    QTest::addColumn<QString>("advice"); // the box's last line

    // The last line of the box depends only on whether the other bitness has an Access driver.
    QTest::newRow("no Access driver at all") << false
        << "Ask your administrator to install the Microsoft Access Database Engine (64-bit).";
    QTest::newRow("the 32-bit Access driver only") << true
        << "The 32-bit Access driver is installed: use the x86 program (the 32-bit ORVAPatch-0613.exe) instead.";
}

void TestStartup::NoDriverIsSaidPlainly()
{
    QFETCH(bool, otherDriver);
    QFETCH(QString, advice);
    DesktopHarness harness;
    // Tells the harness whether an Access driver exists for the other bitness, which selects the
    // advice line.
    harness.otherBitnessAccessDriver = otherDriver;
    // The length 20 is given because the literal holds embedded NUL characters, which a plain
    // char-pointer constructor would stop at; 2048 zero bytes follow.
    const std::string access = std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(2048, '\0');
    const std::string beside = harness.DataFileBesideProgram().toStdString();
    WriteContent(beside, access);

    QVERIFY(!harness.Start());
    // Status 69 sets a missing driver apart from a missing file, which ends with 2.
    QCOMPARE(harness.EndedWith(), std::optional<int>(69));
    QCOMPARE(harness.messageBox.shown.size(), 1);
    QCOMPARE(harness.messageBox.shown.first().text,
             QStringLiteral("ORVA Patch found the data file %1 but cannot open it: this 64-bit program needs the 64-bit "
                            "Microsoft Access ODBC driver, which is not installed on this computer. Nothing was "
                            "changed.\r\n")
                     .arg(harness.DataFileBesideProgram())
                 + advice);
    QCOMPARE(harness.PathBar(), QStringLiteral("Database path: ") + harness.DataFileBesideProgram());
    QVERIFY(!harness.ApplyButton()->isEnabled());
    // Byte-for-byte unchanged: nothing was written while the open was tried.
    QCOMPARE(ContentOf(beside), access);
}

void TestStartup::FailureAfterTheWindowIsShown()
{
    // Declared before the harness it is handed to, so it is destroyed after the harness.
    FailingStatusWindow window;
    DesktopHarness harness(&window);
    harness.CreateDemoFile();

    // Start still reports success, because the failure comes after the file is opened and the
    // window is shown.
    QVERIFY(harness.Start());
    QCOMPARE(harness.messageBox.shown.size(), 1);
    // The code and text from the throw, then "Main Start Up" on the next line.
    QCOMPARE(harness.messageBox.shown.first().text,
             QStringLiteral("Error : -2147024809 The parameter is incorrect.\r\nMain Start Up"));
    QCOMPARE(harness.messageBox.shown.first().style, MsgStyle::Critical);
    QVERIFY(harness.Program().ErrorFlag());
    QVERIFY(window.isVisible());
    QVERIFY(harness.Ticked(0)); // ticked before the failing step
    // Panel 1 stays empty: the throwing call never passed its text to PatchWindow.
    QCOMPARE(harness.StatusPanel(1), QString());
}

void TestStartup::CancelClosesWithoutQuestion()
{
    DesktopHarness harness;
    const QString path = harness.CreateDemoFile();
    const auto before = DataFixture::Dump(path.toStdString());
    QVERIFY(harness.Start());

    // Cancel before Apply closes at once: no question box, no program started, and the data is
    // untouched.
    QTest::mouseClick(harness.CancelExitButton(), Qt::LeftButton);
    QVERIFY(!harness.Window().isVisible());
    QVERIFY(harness.messageBox.shown.isEmpty());
    QVERIFY(harness.starter.started.isEmpty());
    QCOMPARE(DataFixture::Dump(path.toStdString()), before);
}

void TestStartup::FileInUseIsSaidPlainly()
{
    // The compendium holds the file with a write in progress: it is there, not missing.
    DesktopHarness harness;
    const QString path = harness.CreateDemoFile();
    const auto before = DataFixture::Dump(path.toStdString());
    {
        // Scoped so the exclusive lock is held only while Start runs, and released before the file
        // is dumped again for the comparison.
        OtherProgram compendium(path.toStdString(), OtherProgram::Lock::Exclusive);
        // Start returns true: the window opens, and the lock is reported as an error rather than
        // as a missing file.
        QVERIFY(harness.Start());
    }
    QCOMPARE(harness.messageBox.shown.size(), 1);
    QCOMPARE(harness.messageBox.shown.first().text,
             QStringLiteral("Error : 3045 The data file is in use by another program; close the compendium and try "
                            "again (database is locked).\r\nNothing was written to ")
                 + QDir::toNativeSeparators(path));
    QVERIFY(!harness.ApplyButton()->isEnabled());
    QVERIFY(harness.ReasonText().endsWith(QStringLiteral("\nPatch was not applied.")));
    QCOMPARE(harness.StatusPanel(1), QStringLiteral("Error in Orva Patch"));
    // Status 75 is what the program will exit with after this error.
    QCOMPARE(harness.Program().StatusAtExit(), 75); // try again later
    QCOMPARE(DataFixture::Dump(path.toStdString()), before);
}

void TestStartup::ExitOffersToStartTheMainApplication_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("startFails");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QStringList>("furtherBoxes");

    // Each row gives the answer to Exit's question, whether starting fails, what gets started and
    // any boxes shown after the question.
    QTest::newRow("yes") << MsgAnswer::Yes << false << QStringList{"ORVA.exe"} << QStringList{};
    QTest::newRow("no") << MsgAnswer::No << false << QStringList{} << QStringList{};
    QTest::newRow("yes, but it cannot be started")
        << MsgAnswer::Yes << true << QStringList{}
        << QStringList{"Could not find ORVA... please select from your Program Files menu"};
}

void TestStartup::ExitOffersToStartTheMainApplication()
{
    QFETCH(int, answer);
    QFETCH(bool, startFails);
    QFETCH(QStringList, started);
    QFETCH(QStringList, furtherBoxes);
    DesktopHarness harness;
    harness.CreateDemoFile();
    QVERIFY(harness.Start());
    // After Apply the Cancel button reads "&Exit", which is the state under test.
    QTest::mouseClick(harness.ApplyButton(), Qt::LeftButton);
    QCOMPARE(harness.CancelExitButton()->text(), QStringLiteral("&Exit"));
    // The queued reply to the Yes/No question that Exit shows.
    harness.messageBox.answers = {answer};
    harness.starter.fail = startFails;

    QTest::mouseClick(harness.CancelExitButton(), Qt::LeftButton);
    QVERIFY(!harness.Window().isVisible());
    QCOMPARE(harness.starter.started, started);
    if (!started.isEmpty())
        QCOMPARE(harness.starter.windowStyles, QList<int>{2});
    QCOMPARE(harness.messageBox.shown.size(), 1 + furtherBoxes.size());
    const auto &question = harness.messageBox.shown.first();
    QCOMPARE(question.text, QStringLiteral("Would you like to start ORVA now?"));
    QCOMPARE(question.title, QStringLiteral("ORVA Update"));
    QCOMPARE(question.style, MsgStyle::YesNo);
    if (!furtherBoxes.isEmpty()) {
        QCOMPARE(harness.messageBox.shown.at(1).text, furtherBoxes.first());
        QCOMPARE(harness.messageBox.shown.at(1).style, MsgStyle::OkOnly);
        QCOMPARE(harness.messageBox.shown.at(1).title, QStringLiteral("ORVA Patch 0613"));
        // The box for a failed start is plain OkOnly and does not set the error flag.
        QVERIFY(!harness.Program().ErrorFlag());
    }
}

void TestStartup::WindowRunEndsWithTheOutcome_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("change");   // SQL run on the data file first, or "patched": the built program ran on it
    QTest::addColumn<bool>("apply");       // press Apply before Cancel/Exit
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("outcome"); // in the log file's result record

    QTest::newRow("cancel before Apply") << QStringList{} << "" << false << 0 << "cancelled";
    QTest::newRow("applied") << QStringList{} << "" << true << 0 << "applied";
    QTest::newRow("already applied") << QStringList{} << "patched" << true << 0 << "already-applied";
    // With row 62 deleted from QDBASE the patch cannot be applied, so the run exits with 1 and
    // logs not-applied.
    QTest::newRow("not applied") << QStringList{} << "DELETE FROM QDBASE WHERE ID = 62;" << true << 1 << "not-applied";
}

void TestStartup::WindowRunEndsWithTheOutcome()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, change);
    QFETCH(bool, apply);
    QFETCH(int, exitStatus);
    QFETCH(QString, outcome);
    DesktopHarness harness;
    const QString path = harness.CreateDemoFile();
    if (change == QLatin1String("patched"))
        QCOMPARE(QProcess::execute(QStringLiteral(ORVA_PROGRAM_PATH), {QStringLiteral("--unattended"), QStringLiteral("--data-file"), path}), 0);
    else if (!change.isEmpty())
        DataFixture::Execute(path.toStdString(), change.toStdString());
    // Answers No so that Exit starts nothing and shows no further box.
    harness.messageBox.answers = {MsgAnswer::No}; // Exit's question: start nothing
    // Pressed once the window's event loop runs, as a user would.
    QTimer::singleShot(0, &harness.Window(), [&] {
        if (apply)
            harness.ApplyButton()->click();
        harness.CancelExitButton()->click();
    });
    std::vector<std::string> words;
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    Platform platform = harness.PlatformFor(ParseArguments(words));

    const QString logPath = QDir(harness.ProgramFolder()).filePath(QStringLiteral("patch.log"));
    {
        // The window keeps its log in the file only: the same records as a run without it.
        LogFile logFile(logPath.toStdString());
        // The log object lives in its own scope and is destroyed before the file is read back
        // below.
        QCOMPARE(RunWindow(platform, harness.Window(), &logFile), exitStatus);
    }
    QVERIFY(!harness.Window().isVisible());
    const QStringList records = QString::fromStdString(ContentOf(logPath.toStdString())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // At least the start record, the data-file record and the result record.
    QVERIFY2(records.size() >= 3, qPrintable(records.join(QLatin1Char('\n'))));
    QVERIFY(records.first().startsWith(QStringLiteral("start time=")));
    QVERIFY(records.first().endsWith(QStringLiteral(" data-file=") + path));
    QCOMPARE(records.at(1), QStringLiteral("data-file ") + path);
    QCOMPARE(records.filter(QRegularExpression(QStringLiteral("^summary "))).size(), 1);
    QVERIFY2(records.last().startsWith(QStringLiteral("result outcome=%1 exit=%2 ").arg(outcome).arg(exitStatus)),
             qPrintable(records.last()));
    QVERIFY(records.last().endsWith(QStringLiteral(" data-file=") + path));
    // Every box the window showed is in the log, with its answer.
    QCOMPARE(records.filter(QRegularExpression(QStringLiteral("^message "))).size(), harness.messageBox.shown.size());
    if (apply)
        QCOMPARE(records.filter(QRegularExpression(QStringLiteral(
                     "^message \"ORVA Update\" \"Would you like to start ORVA now\\?\" answer (Yes|No)$"))).size(), 1);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
