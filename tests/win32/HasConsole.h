#pragma once

#include <windows.h>

// True when this process has a console whose screen it could write to.
inline bool hasConsole()
{
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(screen);
    return true;
}
