#include "shell/UserSettingsStore.h"

#include "foundation/RunError.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

UserSettingsStore::UserSettingsStore(QString configFolder) : configFolder_(std::move(configFolder))
{
}

QString UserSettingsStore::value(const QString &application, const QString &section, const QString &key)
{
#ifdef Q_OS_WIN
    QSettings settings(QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\")
                           + application + QLatin1Char('\\') + section,
                       QSettings::NativeFormat);
    const QString name = key;
#else
    const QString folder = configFolder_.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        : configFolder_;
    QSettings settings(QDir(folder).filePath(application + QLatin1Char('/') + application
                                             + QStringLiteral(".ini")),
                       QSettings::IniFormat);
    const QString name = section + QLatin1Char('/') + key;
#endif
    const QString result = settings.value(name).toString();
    if (settings.status() != QSettings::NoError)
        throw RunError(ErrNo::PathFileAccess, QStringLiteral("Path/File access error"));
    return result;
}
