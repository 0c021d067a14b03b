#pragma once

struct Platform;

// Start-up, Apply and Exit without a window: the same code the window runs, with the window's
// texts on standard output and the message boxes on standard error.
// Returns the ExitStatus.
int runUnattended(Platform &platform);
