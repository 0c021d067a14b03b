// The built program itself, run unattended as an administrator would: exit statuses, what it
// prints, and the data file it patches.
#include "support/DataFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one finished run leaves behind: its exit code, its standard output split at newlines with
// empty lines dropped, and its standard error kept whole as one text.
struct Run {
    int exitStatus;
    QStringList out;
    QString err;
};

// A copy of the program in its own folder, with a private settings folder.
class Installation {
public:
    // Copies the program built at ORVA_PROGRAM_PATH into a fresh temporary folder, so that "beside
    // the program" means that folder. A failed copy ends the whole test process through qFatal.
    // Both temporary folders are removed when the Installation goes away.
    Installation()
    {
        program_ = QDir(folder_.path()).filePath(QStringLiteral("ORVAPatch-0613"));
        if (!QFile::copy(QStringLiteral(ORVA_PROGRAM_PATH), program_))
            qFatal("cannot copy the program");
    }

    // Only a path. Nothing is created here; each test fills the file through DataFixture::execute
    // when it wants one.
    QString dataFileBeside() const { return QDir(folder_.path()).filePath(QStringLiteral("ORVAData.mdb")); }

    // Writes to the INI file under the private settings folder that run points XDG_CONFIG_HOME at.
    // The key "QLSData/DataPath" is the DataPath key of the QLSData group. The value reaches disk
    // when the QSettings object is destroyed at the end of this call.
    void setDataPathSetting(const QString &path) const
    {
        QSettings settings(QDir(config_.path()).filePath(QStringLiteral("ORVA/ORVA.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("QLSData/DataPath"), path);
    }

    // Runs the copy with the private settings folder and without DISPLAY, and waits up to 120
    // seconds before ending the test process with qFatal. Both output streams are read only after
    // the program has finished.
    Run run(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        environment.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(program_, arguments);
        if (!process.waitForFinished(120000))
            qFatal("the program did not finish");
        return {process.exitCode(),
                QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

private:
    QTemporaryDir folder_;
    QTemporaryDir config_;
    QString program_;
};

// Keeps the output lines that begin with "Progress: ", in order.
QStringList progressLines(const QStringList &out)
{
    return out.filter(QRegularExpression(QStringLiteral("^Progress: ")));
}

} // namespace

class TestUnattended : public QObject {
    Q_OBJECT

private slots:
    void appliesThePatch();
    void outcomes_data();
    void outcomes();
    void refusesOtherArguments_data();
    void refusesOtherArguments();
};

void TestUnattended::appliesThePatch()
{
    Installation installation;
    DataFixture::execute(installation.dataFileBeside(), DataFixture::demoSql());

    const Run run = installation.run({QStringLiteral("--unattended")});
    QCOMPARE(run.exitStatus, 0);
    QVERIFY(run.out.contains(QStringLiteral("Database path: ") + installation.dataFileBeside()));
    QVERIFY(run.out.contains(QStringLiteral("Status: Click Apply to apply the patch.")));
    // The count of progress lines together with the last one being "Progress: 100" checks the
    // whole progress report.
    QCOMPARE(progressLines(run.out).size(), 21);
    QCOMPARE(progressLines(run.out).last(), QStringLiteral("Progress: 100"));
    QVERIFY(run.out.contains(QStringLiteral("Patch applied successfully.")));
    QVERIFY(run.out.contains(QStringLiteral("Status: Done!")));
    // The start question is answered No: nothing is started.
    QCOMPARE(run.err.trimmed(), QStringLiteral("ORVA Update: Would you like to start ORVA now?"));
    // ID 62 of QDBASE and the update record with Reason 'Patch 0613' check that the patch itself
    // reached the data file.
    QCOMPARE(DataFixture::value(installation.dataFileBeside(), QStringLiteral("SELECT MLF FROM QDBASE WHERE ID = 62")).toDouble(),
             0.282907);
    QCOMPARE(DataFixture::value(installation.dataFileBeside(), QStringLiteral("SELECT count(*) FROM updates WHERE Reason = 'Patch 0613'")).toInt(),
             1);
}

void TestUnattended::outcomes_data()
{
    QTest::addColumn<QString>("beside");   // "demo", "broken" (script fails) or "" (none)
    QTest::addColumn<QString>("setting");  // "demo" names a data file elsewhere, "" none
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("message");  // a text standard error must hold

    // Deleting the GKM panel from a demo file makes the patch script fail. The expected result is
    // exit status 1 and "Patch was not applied.".
    QTest::newRow("failing data file") << "broken" << "" << 1 << "Patch Failed to update ORVA Quanta QD Database";
    // With neither a file beside the program nor a setting, the run ends with status 2 before any
    // progress is printed.
    QTest::newRow("no data file") << "" << "" << 2 << "ORVA Patch failed to locate the ORVAData.mdb data file";
    // The setting alone is enough to find the file: the run succeeds and reaches the start
    // question.
    QTest::newRow("the setting's path") << "" << "demo" << 0 << "Would you like to start ORVA now?";
}

void TestUnattended::outcomes()
{
    QFETCH(QString, beside);
    QFETCH(QString, setting);
    QFETCH(int, exitStatus);
    QFETCH(QString, message);
    Installation installation;
    if (!beside.isEmpty()) {
        DataFixture::execute(installation.dataFileBeside(), DataFixture::demoSql());
        if (beside == QLatin1String("broken"))
            DataFixture::execute(installation.dataFileBeside(), QStringLiteral("DELETE FROM Panels WHERE panelcode = 'GKM';"));
    }
    // Built for every row, but a demo file is created in it only when the setting names one.
    DataFixture elsewhere;
    if (setting == QLatin1String("demo"))
        installation.setDataPathSetting(elsewhere.createDemo());

    const Run run = installation.run({QStringLiteral("--unattended")});
    QCOMPARE(run.exitStatus, exitStatus);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    if (exitStatus == 1)
        QVERIFY(run.out.contains(QStringLiteral("Patch was not applied.")));
    if (exitStatus == 2)
        QVERIFY(progressLines(run.out).isEmpty());
    // The path in the setting is used, and no data file is created beside the program.
    if (!setting.isEmpty()) {
        QVERIFY(run.out.contains(QStringLiteral("Database path: ") + QDir(elsewhere.folder()).filePath(QStringLiteral("ORVAData.mdb"))));
        QVERIFY(!QFileInfo::exists(installation.dataFileBeside()));
    }
}

void TestUnattended::refusesOtherArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown option") << QStringList{"--quiet"};
    QTest::newRow("extra argument") << QStringList{"--unattended", "now"};
    QTest::newRow("a path") << QStringList{"ORVAData.mdb"};
}

// Each refused argument list must end with exit status 64 and a usage text. The data file must be
// left unchanged, which is checked by comparing dumps taken before and after the run.
void TestUnattended::refusesOtherArguments()
{
    QFETCH(QStringList, arguments);
    Installation installation;
    DataFixture::execute(installation.dataFileBeside(), DataFixture::demoSql());
    const auto before = DataFixture::dump(installation.dataFileBeside());
    const Run run = installation.run(arguments);
    QCOMPARE(run.exitStatus, 64);
    QVERIFY(run.err.startsWith(QStringLiteral("usage: ")));
    QCOMPARE(DataFixture::dump(installation.dataFileBeside()), before);
}

QTEST_GUILESS_MAIN(TestUnattended)
#include "tst_unattended.moc"
