#pragma once

#include "shell/platform/SettingsStore.h"

#include <string>

// The per-user settings the main application writes, on Linux:
// <config folder>/<application>/<application>.ini, read with Qt's INI rules.
class IniSettingsStore : public SettingsStore {
public:
    // configFolder: where the INI files live; empty means the user's configuration folder
    // ($XDG_CONFIG_HOME, by default ~/.config).
    explicit IniSettingsStore(std::string configFolder = {});

    std::string ReadValue(const std::string &application, const std::string &section,
                          const std::string &key) override;

private:
    std::string configFolder_;
};
