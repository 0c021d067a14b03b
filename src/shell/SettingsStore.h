#pragma once

#include <QString>

// The per-user settings store the main application writes; read only here.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Empty text when the value is absent or the store cannot be read.
    virtual QString value(const QString &application, const QString &section, const QString &key) = 0;
};
