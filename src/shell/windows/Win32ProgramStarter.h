#pragma once

#include "shell/platform/ProgramStarter.h"

// Starts a program as Windows' shell would, with the window style it is given.
class Win32ProgramStarter : public ProgramStarter {
public:
    void Start(const std::string &fileName, int windowStyle) override;
};
