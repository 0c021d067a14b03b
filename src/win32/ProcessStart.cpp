#include "win32/ProcessStart.h"

#include <windows.h>

namespace win32 {

bool startProgram(const std::wstring &fileName, int showWindow)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showWindow);
    // Without an application name the quoted first word of the command line is searched for.
    std::wstring commandLine = L"\"" + fileName + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace win32
