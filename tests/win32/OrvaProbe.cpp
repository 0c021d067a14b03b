// Stands in for ORVA.exe in the Windows tests: reports, in the file that ORVA_PROBE_REPORT
// names, how it was started. Without arguments: the show state it was given ("2" for
// minimized with the focus, "none" when no show state was given). With "console": it uses
// the starter's console, writes one line to standard output and one to standard error, and
// reports whether it has a console now ("console" or "no console").
#include "HasConsole.h"
#include "win32/ParentConsole.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

std::string showState()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return "none";
    return std::to_string(startup.wShowWindow);
}

// Written whole under another name first, so that a reader never sees half of it.
void report(const std::string &text)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ORVA_PROBE_REPORT", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const std::wstring partial = std::wstring(path) + L".partial";
    if (std::FILE *file = _wfopen(partial.c_str(), L"wb")) {
        std::fputs(text.c_str(), file);
        std::fclose(file);
        MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "console") == 0) {
        win32::useParentConsole();
        std::fputs("to standard output\n", stdout);
        std::fputs("to standard error\n", stderr);
        std::fflush(stdout);
        std::fflush(stderr);
        report(hasConsole() ? "console" : "no console");
        return 0;
    }
    report(showState());
    return 0;
}
