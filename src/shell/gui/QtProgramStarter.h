#pragma once

#include "shell/ProgramStarter.h"

// Starts a program detached, found by the platform's usual program search.
class QtProgramStarter : public ProgramStarter {
public:
    void start(const QString &fileName, int windowStyle) override;
};
