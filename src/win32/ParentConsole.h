#pragma once

namespace win32 {

// A windowed program gets no console. For its console modes it writes to the console of the
// program that started it (a command prompt) and reads from it; a standard handle it was
// given (output redirected to a file or pipe) is kept, so "> patch.log 2>&1" still works.
// Does nothing when every standard handle was given or the starter has no console.
void useParentConsole();

} // namespace win32
