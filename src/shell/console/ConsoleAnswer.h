#pragma once

#include "shell/ProgramOptions.h"

#include <optional>

class LogFile;

// What the command line gets before any run, in every mode and never in a box: a log file that
// cannot be written (the run goes on without it), and then the usage, the version, or an
// argument not understood, on the console. The exit status when the program ends there (a
// refused argument also ends the log file); none when it goes on.
std::optional<int> AnswerOnConsole(const ProgramOptions &options, LogFile &logFile);
