#pragma once

class LogFile;
struct Platform;
class Win32MessageBox;

// The program in its window until the window closes, for options that were all understood;
// messageBox is the platform's, owned by the window while it is open. With a log file, the
// run's records and its result go there. Returns the ExitStatus.
int RunWindow(Platform &platform, Win32MessageBox &messageBox, LogFile *logFile = nullptr);
