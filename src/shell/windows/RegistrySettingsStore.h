#pragma once

#include "shell/platform/SettingsStore.h"

// The main application's settings where Windows keeps them for it: the registry values under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>.
class RegistrySettingsStore : public SettingsStore {
public:
    std::string ReadValue(const std::string &application, const std::string &section,
                          const std::string &key) override;
};
