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

QString Installation::DataFileBeside() const
{
    return QDir(folder_.path()).filePath(QStringLiteral("ORVAData.mdb"));
}

void Installation::SetDataPathSetting(const QString &path) const
{
    QSettings settings(QDir(config_.path()).filePath(QStringLiteral("ORVA/ORVA.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("QLSData/DataPath"), path);
}

std::unique_ptr<QProcess> Installation::Start(const QStringList &arguments, const QStringList &launcher,
                                              const QStringList &unset) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    environment.remove(QStringLiteral("DISPLAY"));
    for (const QString &name : unset)
        environment.remove(name);
    process->setProcessEnvironment(environment);
    if (launcher.isEmpty())
        process->start(program_, arguments);
    else
        process->start(launcher.first(), launcher.mid(1) + QStringList{program_} + arguments);
    if (!process->waitForStarted())
        qFatal("the program did not start");
    return process;
}

Installation::Result Installation::Run(const QStringList &arguments, const QStringList &launcher,
                                    const QStringList &unset) const
{
    return Finish(*Start(arguments, launcher, unset));
}

Installation::Result Installation::Finish(QProcess &process)
{
    // A program whose end was already seen while its output was read is not waited for again:
    // the wait would answer false at once.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000))
        qFatal("the program did not finish");
    return {process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QString::fromLocal8Bit(process.readAllStandardError())};
}
