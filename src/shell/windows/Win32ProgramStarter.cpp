/*
 * Starts the named program through win32::startProgram with the given window style, and throws a
 * file-not-found RunError when it cannot be started.
 */
#include "shell/windows/Win32ProgramStarter.h"

#include "foundation/RunError.h"
#include "foundation/windows/WideText.h"
#include "win32/ProcessStart.h"

void Win32ProgramStarter::Start(const std::string &fileName, int windowStyle)
{
    if (!win32::startProgram(Wide(fileName), windowStyle))
        throw RunError(ErrNo::FileNotFound, "File not found");
}
