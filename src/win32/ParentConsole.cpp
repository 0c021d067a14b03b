/*
 * Attaches a windowed program to its parent's console and rebinds to the console devices only
 * those standard streams that did not arrive as usable handles.
 */
#include "win32/ParentConsole.h"

#include <cstdio>
#include <io.h>
#include <windows.h>

namespace win32 {
namespace {

bool given(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    // A redirected file or pipe has a known type; a missing or unusable handle does not.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void reopen(std::FILE *file, const wchar_t *device, const wchar_t *mode, DWORD stream)
{
    if (_wfreopen(device, mode, file) != nullptr)
        SetStdHandle(stream, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

} // namespace

void useParentConsole()
{
    const bool input = given(STD_INPUT_HANDLE);
    const bool output = given(STD_OUTPUT_HANDLE);
    const bool error = given(STD_ERROR_HANDLE);
    if ((input && output && error) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!input)
        reopen(stdin, L"CONIN$", L"r", STD_INPUT_HANDLE);
    if (!output)
        reopen(stdout, L"CONOUT$", L"w", STD_OUTPUT_HANDLE);
    if (!error)
        reopen(stderr, L"CONOUT$", L"w", STD_ERROR_HANDLE);
}

} // namespace win32
