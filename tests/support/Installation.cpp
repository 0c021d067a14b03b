/*
 * Gives each test its own copy of the built program and its own settings folder, then runs that
 * copy as a child process. The constructor copies the program into the first temporary folder.
 * start points XDG_CONFIG_HOME at the second folder, which is where setDataPathSetting writes its
 * INI file. run is start followed by finish, which waits for the program and collects its exit
 * code, its standard output as lines, and its standard error.
 */
#include "support/Installation.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>

Installation::Installation()
{
    program_ = QDir(folder_.path()).filePath(QStringLiteral("ORVAPatch-0613"));
    if (!QFile::copy(QStringLiteral(ORVA_PROGRAM_PATH), program_))
        qFatal("cannot copy the program");
}

QString Installation::dataFileBeside() const
{
    return QDir(folder_.path()).filePath(QStringLiteral("ORVAData.mdb"));
}

void Installation::setDataPathSetting(const QString &path) const
{
    QSettings settings(QDir(config_.path()).filePath(QStringLiteral("ORVA/ORVA.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("QLSData/DataPath"), path);
}

std::unique_ptr<QProcess> Installation::start(const QStringList &arguments, const QStringList &launcher,
                                              const QStringList &unset) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    // With DISPLAY removed, the child has no X display to open.
    environment.remove(QStringLiteral("DISPLAY"));
    for (const QString &name : unset)
        environment.remove(name);
    process->setProcessEnvironment(environment);
    // The launcher's first item is the program actually run; its other items go before the copy's
    // path, so {"runuser", "-u", "nobody", "--"} runs runuser -u nobody -- <copy> followed by the
    // arguments.
    if (launcher.isEmpty())
        process->start(program_, arguments);
    else
        process->start(launcher.first(), launcher.mid(1) + QStringList{program_} + arguments);
    if (!process->waitForStarted())
        qFatal("the program did not start");
    return process;
}

Installation::Run Installation::run(const QStringList &arguments, const QStringList &launcher,
                                    const QStringList &unset) const
{
    return finish(*start(arguments, launcher, unset));
}

Installation::Run Installation::finish(QProcess &process)
{
    // Two minutes; a program that hangs ends the test program here.
    if (!process.waitForFinished(120000))
        qFatal("the program did not finish");
    // SkipEmptyParts drops the empty piece after a final newline; a "\r" before each '\n' stays on
    // its line.
    return {process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives the same empty bytes as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList listing(const QString &folder)
{
    // Hidden entries such as dot files are listed too; "." and ".." are not.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
