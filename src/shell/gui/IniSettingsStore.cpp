#include "shell/gui/IniSettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

IniSettingsStore::IniSettingsStore(std::string configFolder) : configFolder_(std::move(configFolder))
{
}

// A store that cannot be read (malformed, unreadable) must not keep the program from the data
// file beside it: its value counts as absent.
std::string IniSettingsStore::ReadValue(const std::string &application, const std::string &section,
                                        const std::string &key)
{
    const QString folder = configFolder_.empty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        : QString::fromStdString(configFolder_);
    const QString name = QString::fromStdString(application);
    QSettings settings(QDir(folder).filePath(name + QLatin1Char('/') + name + QStringLiteral(".ini")),
                       QSettings::IniFormat);
    const QString result =
        settings.value(QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key)).toString();
    if (settings.status() != QSettings::NoError)
        return {};
    return result.toStdString();
}
