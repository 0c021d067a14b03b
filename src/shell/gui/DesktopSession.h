#pragma once

#include "shell/WindowSession.h"
#include "shell/gui/PatchWindow.h"

#include <QObject>
#include <optional>

// The program with its Qt window: the buttons drive the program's handlers, and a failure that
// escapes a handler is shown and ends the program.
class DesktopSession : public QObject {
    Q_OBJECT
public:
    // With a log file, the run's records go there; the window keeps no other log.
    DesktopSession(Platform platform, PatchWindow &window, LogFile *logFile = nullptr);

    // Start-up. The exit status when the program must end at once (no data file, or a failure
    // nothing handles); none while the window runs on.
    std::optional<int> Start() { return session_.Start(); }
    int End(int loopStatus) { return session_.End(loopStatus); }

    PatchWindow &Window() { return window_; }
    PatchProgram &Program() { return session_.Program(); }

signals:
    // An unhandled failure was shown; the program ends with this status.
    void Ended(int exitStatus);

private:
    PatchWindow &window_;
    WindowSession session_;
};
