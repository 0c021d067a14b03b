/*
 * Runs a private copy of the built Linux program, or of the x86 Windows program under Wine, from a
 * temporary folder with its own settings folder. Environment builds what each run sees: the
 * settings folder as XDG_CONFIG_HOME and, for Wine, the prefix, silenced debug output, the x86
 * ODBC setup and the session's display. SetDataPathSetting writes an INI file for Linux and a
 * registry value through Wine's reg for Windows, and the destructor deletes that key only when it
 * was set. Start, Run, Finish and OutputUntil launch the program and collect its exit status and
 * output.
 */
#include "support/Installation.h"

#include "support/Files.h"
#include "support/LogRecords.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <pwd.h>
#include <unistd.h>

namespace {

// Where the Windows program reads its settings, as Visual Basic's SaveSetting kept them.
const char *const SettingKey = "HKCU\\Software\\VB and VBA Program Settings\\ORVA";

} // namespace

// Delegates with the built program the build names for that kind.
Installation::Installation(Program program)
    : Installation(program, program == Program::Linux ? QStringLiteral(ORVA_PROGRAM_PATH) : QStringLiteral(ORVA_PROGRAM_X86))
{
}

Installation::Installation(Program program, const QString &builtProgram)
    : program_(program), programPath_(QDir(folder_.path()).filePath(QFileInfo(builtProgram).fileName()))
{
    // The copy keeps the built file's name; a missing source or a failed copy aborts the test run.
    if (!QFile::copy(builtProgram, programPath_))
        qFatal("cannot copy the program (make windows builds the Windows one)");
}

QString Installation::DataFileBeside() const
{
    return QDir(folder_.path()).filePath(QStringLiteral("ORVAData.mdb"));
}

QString Installation::Named(const QString &path) const
{
    // The Linux program and relative paths are left as they are; "/tmp/a/ORVAData.mdb" becomes
    // "Z:\tmp\a\ORVAData.mdb" for the Windows program.
    if (program_ == Program::Linux || !path.startsWith(QLatin1Char('/')))
        return path;
    return QStringLiteral("Z:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString Installation::Recorded(const QString &path) const
{
    // The Named form, so the Windows program's drive path is quoted as its records write it.
    return QString::fromStdString(WrittenValue(Named(path).toStdString()));
}

Installation::~Installation()
{
    // Removes the whole settings key, with /f so reg asks nothing; only an installation that wrote
    // it does so.
    if (registrySet_)
        Wine({QStringLiteral("reg"), QStringLiteral("delete"), QString::fromUtf8(SettingKey), QStringLiteral("/f")});
}

void Installation::SetDataPathSetting(const QString &path)
{
    if (program_ == Program::Linux) {
        // config_ is the folder Environment hands the program as XDG_CONFIG_HOME, so the program
        // reads this file.
        QSettings settings(QDir(config_.path()).filePath(QStringLiteral("ORVA/ORVA.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("QLSData/DataPath"), path);
        return;
    }
    // Marked first, so the destructor removes the key this call adds.
    registrySet_ = true;
    // The value goes under the QLSData subkey as a string in Named form; /f overwrites an earlier
    // value without asking.
    Wine({QStringLiteral("reg"), QStringLiteral("add"), QString::fromUtf8(SettingKey) + QStringLiteral("\\QLSData"),
          QStringLiteral("/v"), QStringLiteral("DataPath"), QStringLiteral("/t"), QStringLiteral("REG_SZ"),
          QStringLiteral("/d"), Named(path), QStringLiteral("/f")});
}

QString Installation::TemporaryFolder() const
{
    // The effective user's name picks that user's Temp folder inside the Wine prefix.
    return QStringLiteral(ORVA_WINE_STATE "/prefix/drive_c/users/") + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name)
        + QStringLiteral("/Temp");
}

QProcessEnvironment Installation::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    // Without DISPLAY the Linux program sees no X server; only the Windows run gets it back below.
    environment.remove(QStringLiteral("DISPLAY"));
    if (program_ == Program::Linux)
        return environment;
    const std::string state = ORVA_WINE_STATE;
    environment.insert(QStringLiteral("WINEPREFIX"), QString::fromStdString(state + "/prefix"));
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("ODBCSYSINI"), QStringLiteral(ORVA_ODBC_X86));
    environment.insert(QStringLiteral("ODBCINSTINI"), QStringLiteral("odbcinst.ini"));
    // A windowed program: Wine shows it, and its desktop, on the session's X server.
    environment.insert(QStringLiteral("DISPLAY"),
                       QLatin1Char(':') + QString::fromStdString(ContentOf(state + "/display")).trimmed());
    return environment;
}

void Installation::Wine(const QStringList &arguments) const
{
    QProcess wine;
    wine.setProcessEnvironment(Environment());
    wine.start(QStringLiteral(ORVA_WINE), arguments);
    // A run longer than a minute, or any nonzero exit, aborts the test with the command line.
    if (!wine.waitForFinished(60000) || wine.exitCode() != 0)
        qFatal("wine %s failed", qPrintable(arguments.join(QLatin1Char(' '))));
}

std::unique_ptr<QProcess> Installation::Start(const QStringList &arguments, const QStringList &launcher,
                                              const QStringList &unset) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = Environment();
    // Removed after Environment, so unset can also strip what Environment added.
    for (const QString &name : unset)
        environment.remove(name);
    process->setProcessEnvironment(environment);
    QStringList command = {programPath_};
    if (program_ == Program::WindowsX86)
        command.prepend(QStringLiteral(ORVA_WINE));
    // With launcher {"runuser", "-u", "nobody", "--"} the Windows program runs as runuser -u
    // nobody -- wine <program> <arguments>; the first element becomes the executable.
    command = launcher + command + arguments;
    process->start(command.first(), command.mid(1));
    if (!process->waitForStarted())
        qFatal("the program did not start");
    return process;
}

Installation::Result Installation::Run(const QStringList &arguments, const QStringList &launcher,
                                    const QStringList &unset) const
{
    return Finish(*Start(arguments, launcher, unset));
}

QString Installation::OutputUntil(QProcess &process, const QString &text)
{
    QString seen;
    // Stops once the text is seen or nothing arrives within 30 seconds; what is read here is
    // consumed, so Finish's out no longer holds it.
    while (!seen.contains(text) && process.waitForReadyRead(30000))
        seen += QString::fromLocal8Bit(process.readAllStandardOutput());
    return seen;
}

Installation::Result Installation::Finish(QProcess &process)
{
    // A program whose end was already seen while its output was read is not waited for again:
    // the wait would answer false at once.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000))
        qFatal("the program did not finish");
    // CRs are dropped so Windows CRLF lines compare like Linux ones, and empty lines are skipped
    // by the split.
    const auto text = [](const QByteArray &bytes) { return QString::fromLocal8Bit(bytes).remove(QLatin1Char('\r')); };
    return {process.exitCode(), text(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            text(process.readAllStandardError())};
}

std::map<std::string, DataFixture::Rows> RowsTheLinuxProgramLeaves(const std::string &content)
{
    // A fresh Linux installation patches the bytes unattended without a backup; a nonzero exit
    // aborts with its standard error.
    const Installation linux;
    WriteContent(linux.DataFileBeside().toStdString(), content);
    const Installation::Result run = linux.Run({QStringLiteral("--unattended"), QStringLiteral("--no-backup")});
    if (run.exitStatus != 0)
        qFatal("the Linux program did not patch the data file: %s", qPrintable(run.err));
    return DataFixture::Dump(linux.DataFileBeside().toStdString());
}
