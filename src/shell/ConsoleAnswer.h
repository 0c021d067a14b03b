#pragma once

#include "shell/ProgramOptions.h"

#include <optional>

// What the command line gets before any run: the usage, the version, or an argument not
// understood, on the console. The exit status when the program ends there; none when it goes
// on (a window shows a refused argument in a message box as well).
std::optional<int> AnswerOnConsole(const ProgramOptions &options);
