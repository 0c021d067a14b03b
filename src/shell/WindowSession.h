#pragma once

#include "shell/log/ConsoleLog.h"
#include "shell/log/LoggedMessageBox.h"
#include "shell/PatchProgram.h"
#include "shell/platform/Platform.h"

#include <functional>
#include <optional>

class LogFile;
class PatchView;

// The program with its window, for every front end: start-up, and the window's two buttons
// driving the program's handlers. A failure that escapes a handler is shown as an unhandled
// run-time error, and the program ends with ExitStatus::UnhandledFailure through ended.
class WindowSession {
public:
    // With a log file, the run's records and boxes go there; the window keeps no other log.
    WindowSession(Platform platform, PatchView &view, std::function<void(int exitStatus)> ended,
                  LogFile *logFile = nullptr);

    // Start-up. The exit status when the program must end at once (no data file, or a failure
    // nothing handles), its result logged; none while the window runs on.
    std::optional<int> Start();
    // The window has closed, or its loop ended with loopStatus: the result logged, and the
    // exit status.
    int End(int loopStatus);
    void ApplyClicked();
    void CancelExitClicked();

    PatchProgram &Program() { return program_; }

private:
    bool Guarded(const std::function<void()> &handler);

    LoggedMessageBox messageBox_;
    std::function<void(int)> ended_;
    ConsoleLog log_;
    PatchProgram program_;
};
