#pragma once

#include "shell/platform/ProgramStarter.h"

// Starts a program detached, found by the platform's usual program search, through QProcess.
class DesktopProgramStarter : public ProgramStarter {
public:
    void Start(const std::string &fileName, int windowStyle) override;
};
