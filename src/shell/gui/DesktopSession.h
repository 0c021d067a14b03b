#pragma once

#include "shell/PatchProgram.h"
#include "shell/ConsoleLog.h"
#include "shell/LoggedMessageBox.h"
#include "shell/gui/PatchWindow.h"

#include <QObject>
#include <functional>
#include <optional>

// The program with its window: the buttons drive the program's handlers, and a failure that
// escapes a handler is shown and ends the program.
class DesktopSession : public QObject {
    Q_OBJECT
public:
    // With a log file, the run's records go there; the window keeps no other log.
    DesktopSession(Platform platform, PatchWindow &window, LogFile *logFile = nullptr);

    // Start-up. The exit status when the program must end at once (no data file, or a failure
    // nothing handles); none while the window runs on.
    std::optional<int> Start();

    PatchWindow &Window() { return window_; }
    PatchProgram &Program() { return program_; }

signals:
    // An unhandled failure was shown; the program ends with this status.
    void Ended(int exitStatus);

private:
    bool Guarded(const std::function<void()> &handler);

    LoggedMessageBox messageBox_;
    PatchWindow &window_;
    ConsoleLog log_;
    PatchProgram program_;
};
