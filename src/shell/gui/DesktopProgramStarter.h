#pragma once

#include "shell/ProgramStarter.h"

// Starts a program detached, found by the platform's usual program search: on Windows through
// the Win32 layer with the window style asked for, elsewhere through QProcess.
class DesktopProgramStarter : public ProgramStarter {
public:
    void start(const QString &fileName, int windowStyle) override;
};
