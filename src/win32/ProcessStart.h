#pragma once

#include <string>

namespace win32 {

// Starts a program the way the shell would: a bare file name is looked for first in this
// program's own folder, then in the system's. showWindow is the ShowWindow code its first
// window gets (2: minimized, with the focus). False when it cannot be started.
bool startProgram(const std::wstring &fileName, int showWindow);

} // namespace win32
