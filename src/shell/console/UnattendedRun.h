#pragma once

class LogFile;
struct Platform;

// Start-up and Apply without a window (--unattended, --dry-run, as the platform's options
// say): the same code the window runs, with a log on standard output (and in the log file)
// and the message boxes on standard error. Returns the ExitStatus.
int RunUnattended(Platform &platform, LogFile &logFile);
