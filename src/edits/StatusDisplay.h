#pragma once

#include <cstdint>
#include <string>

// The window operations through which the patch logic shows its state.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    // Panel 1 of the status bar.
    virtual void SetStatusText(const std::string &text) = 0;
    // The path bar, as "Database path: " + path.
    virtual void SetPathText(const std::string &path) = 0;
    // 0 to 100; any other value is a RunError (invalid property value).
    virtual void SetProgress(std::int16_t value) = 0;
};

// The progress bar takes 0 to 100; anything else is an invalid property value.
void RequireProgressValue(std::int16_t value);
