#pragma once

#include <QString>

// The window operations through which the patch logic shows its state.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    // Panel 1 of the status bar.
    virtual void SetStatusText(const QString &text) = 0;
    // The path bar, as "Database path: " + path.
    virtual void SetPathText(const QString &path) = 0;
    // 0 to 100; any other value is a RunError (invalid property value).
    virtual void SetProgress(qint16 value) = 0;
};

// The progress bar takes 0 to 100; anything else is an invalid property value.
void requireProgressValue(qint16 value);
