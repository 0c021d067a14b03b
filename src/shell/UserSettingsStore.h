#pragma once

#include "shell/SettingsStore.h"

// The per-user settings the main application writes: on Windows its registry key under
// "VB and VBA Program Settings"; elsewhere <config folder>/<application>/<application>.ini.
class UserSettingsStore : public SettingsStore {
public:
    // configFolder: where the INI files live off Windows; empty means the user's
    // configuration folder ($XDG_CONFIG_HOME, by default ~/.config).
    explicit UserSettingsStore(QString configFolder = QString());

    QString value(const QString &application, const QString &section, const QString &key) override;

private:
    QString configFolder_;
};
