#include "shell/UserSettingsStore.h"

#ifdef Q_OS_WIN
#include "win32/RegistryValue.h"
#else
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#endif

// A store that cannot be read (malformed, unreadable) must not keep the program from the data
// file beside it: its value counts as absent.

UserSettingsStore::UserSettingsStore(QString configFolder) : configFolder_(std::move(configFolder))
{
}

QString UserSettingsStore::value(const QString &application, const QString &section, const QString &key)
{
#ifdef Q_OS_WIN
    // Read without write access: QSettings would create the key it is pointed at.
    const QString path = QStringLiteral("Software\\VB and VBA Program Settings\\") + application
        + QLatin1Char('\\') + section;
    const win32::RegistryString read = win32::readUserString(path.toStdWString(), key.toStdWString());
    if (read.error != 0)
        return QString();
    return QString::fromStdWString(read.text);
#else
    const QString folder = configFolder_.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        : configFolder_;
    QSettings settings(QDir(folder).filePath(application + QLatin1Char('/') + application
                                             + QStringLiteral(".ini")),
                       QSettings::IniFormat);
    const QString result = settings.value(section + QLatin1Char('/') + key).toString();
    if (settings.status() != QSettings::NoError)
        return QString();
    return result;
#endif
}
