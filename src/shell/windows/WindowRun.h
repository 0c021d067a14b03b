#pragma once

struct Platform;
class Win32MessageBox;

// The program in its window until the window closes; messageBox is the platform's, owned by
// the window while it is open. Returns the ExitStatus.
int RunWindow(Platform &platform, Win32MessageBox &messageBox);
