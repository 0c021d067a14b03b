#pragma once

class LogFile;
struct Platform;
class PatchWindow;

// The program in its window until the window closes, for options that were all understood.
// With a log file, the run's records and its result go there. Returns the ExitStatus.
int RunWindow(Platform &platform, PatchWindow &window, LogFile *logFile = nullptr);
