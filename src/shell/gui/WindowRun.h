#pragma once

struct Platform;
class PatchWindow;

// The program in its window until the window closes. Arguments that were not understood are
// shown with the usage in a message box instead, as a windowed program has no console.
// Returns the ExitStatus.
int RunWindow(Platform &platform, PatchWindow &window);
