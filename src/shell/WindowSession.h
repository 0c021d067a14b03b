#pragma once

#include "shell/PatchProgram.h"
#include "shell/Platform.h"
#include "shell/RunLog.h"

#include <functional>
#include <optional>

class PatchView;

// The program with its window, for every front end: start-up, and the window's two buttons
// driving the program's handlers. A failure that escapes a handler is shown as an unhandled
// run-time error, and the program ends with ExitStatus::UnhandledFailure through ended.
class WindowSession {
public:
    WindowSession(Platform platform, PatchView &view, std::function<void(int exitStatus)> ended);

    // Start-up. The exit status when the program must end at once (no data file, or a failure
    // nothing handles); none while the window runs on.
    std::optional<int> Start();
    void ApplyClicked();
    void CancelExitClicked();

    PatchProgram &Program() { return program_; }

private:
    bool Guarded(const std::function<void()> &handler);

    MessageBox &messageBox_;
    std::function<void(int)> ended_;
    NoRunLog log_;
    PatchProgram program_;
};
