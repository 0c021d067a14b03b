#pragma once

#include "shell/ProgramStarter.h"

// Starts a program detached, found by the platform's usual program search, through QProcess.
class DesktopProgramStarter : public ProgramStarter {
public:
    void Start(const std::string &fileName, int windowStyle) override;
};
