#pragma once

#include <string>

// The per-user settings store the main application writes; read only here.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Empty text when the value is absent or the store cannot be read.
    virtual std::string ReadValue(const std::string &application, const std::string &section,
                                  const std::string &key) = 0;
};
