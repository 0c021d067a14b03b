#pragma once

#include "shell/PatchProgram.h"
#include "shell/gui/frmUpdateMe.h"

#include <QObject>

// The program with its window: the buttons drive the program's handlers, and a failure that
// escapes a handler is shown and ends the program.
class DesktopSession : public QObject {
    Q_OBJECT
public:
    DesktopSession(Platform platform, frmUpdateMe &window);

    // Start-up; false when the program must end at once (no data file).
    bool start();

    frmUpdateMe &window() { return window_; }
    PatchProgram &program() { return program_; }

signals:
    // An unhandled failure was shown; the program ends with this status.
    void ended(int exitStatus);

private:
    bool guarded(const std::function<void()> &handler);

    MessageBox &messageBox_;
    frmUpdateMe &window_;
    PatchProgram program_;
};
