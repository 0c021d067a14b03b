// The Windows platform layer, run for real under Wine: the registry read, the program start
// and the console of a windowed program. One table of cases; each returns why it failed, or
// nothing. The stand-in ORVA.exe (OrvaProbe.cpp) lies beside this program.
#include "HasConsole.h"
#include "win32/ProcessStart.h"
#include "win32/RegistryValue.h"

#include <cstdio>
#include <string>
#include <windows.h>

namespace {

using Failure = std::string; // empty when the case passed

// Every key these cases write lies under this root, so removeTestKeys clears them all with one
// tree delete.
const wchar_t *const TestRoot = L"Software\\ORVAPatchTest";
const wchar_t *const SettingKey = L"Software\\ORVAPatchTest\\VB and VBA Program Settings\\ORVA\\QLSData";
constexpr int MinimizedFocus = 2; // SW_SHOWMINIMIZED

// Keeps ASCII and turns each other character into '?', so failure messages print through printf;
// for example "München" shows as "M?nchen".
std::string narrow(const std::wstring &text)
{
    std::string result;
    for (wchar_t c : text)
        result += c < 128 ? char(c) : '?';
    return result;
}

// Prints the status as a decimal number.
std::string errorText(LSTATUS status)
{
    return std::to_string(static_cast<long>(status));
}

void removeTestKeys()
{
    // The result is ignored because the key is absent before the first case writes it.
    RegDeleteTreeW(HKEY_CURRENT_USER, TestRoot);
}

// Creates the setting key and any missing parent keys, writes one value, and closes the key. It
// returns the first status that is not ERROR_SUCCESS.
LSTATUS writeValue(const wchar_t *name, DWORD type, const void *data, DWORD bytes)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, SettingKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    status = RegSetValueExW(key, name, 0, type, static_cast<const BYTE *>(data), bytes);
    RegCloseKey(key);
    return status;
}

LSTATUS writeText(const std::wstring &text)
{
    // The byte count includes the terminating null. An empty text therefore writes 2 bytes, a lone
    // null character.
    return writeValue(L"DataPath", REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
}

// Only probes for the key: it closes the key at once and returns the open status, which is
// ERROR_FILE_NOT_FOUND when the key is absent.
LSTATUS openKey(const wchar_t *path)
{
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS)
        RegCloseKey(key);
    return status;
}

// A fresh setting key holding only a number under the given name.
Failure freshKeyWithNumber(const wchar_t *name)
{
    // Removing the keys first leaves the setting key with this one value and nothing from an
    // earlier case.
    removeTestKeys();
    const DWORD number = 7;
    if (LSTATUS status = writeValue(name, REG_DWORD, &number, sizeof number); status != ERROR_SUCCESS)
        return "could not write the test value: " + errorText(status);
    return {};
}

Failure expectRead(const std::wstring &expected)
{
    const win32::RegistryString read = win32::readUserString(SettingKey, L"DataPath");
    // A nonzero error fails the case before the text is compared, so a failed read that returns
    // empty text cannot pass as an empty value.
    if (read.error != 0)
        return "reading failed with error " + std::to_string(read.error);
    if (read.text != expected)
        return "read \"" + narrow(read.text) + "\", expected \"" + narrow(expected) + "\"";
    return {};
}

Failure storedPathsReadBack()
{
    removeTestKeys();
    // The three values are a path with a non-ASCII letter, a share path longer than MAX_PATH, and
    // the empty text. Each one overwrites DataPath in turn, and the first mismatch ends the case.
    const std::wstring paths[] = {
        L"C:\\Programme\\ORVA Daten (M\u00fcnchen)\\ORVAData.mdb",
        L"\\\\labserver\\compendium\\" + std::wstring(600, L'x') + L"\\ORVAData.mdb",
        L"",
    };
    for (const std::wstring &path : paths) {
        if (LSTATUS status = writeText(path); status != ERROR_SUCCESS)
            return "could not write the test value: " + errorText(status);
        if (Failure failure = expectRead(path); !failure.empty())
            return failure;
    }
    return {};
}

Failure absentValueReadsEmpty()
{
    if (Failure failure = freshKeyWithNumber(L"Other"); !failure.empty())
        return failure;
    if (Failure failure = expectRead(L""); !failure.empty())
        return failure;
    // With null type and data pointers, RegGetValueW only asks whether the value exists.
    // ERROR_FILE_NOT_FOUND shows that reading did not create DataPath.
    const LSTATUS after = RegGetValueW(HKEY_CURRENT_USER, SettingKey, L"DataPath", RRF_RT_ANY, nullptr, nullptr, nullptr);
    if (after != ERROR_FILE_NOT_FOUND)
        return "the value exists after reading: " + errorText(after);
    return {};
}

Failure absentKeyIsNotCreated()
{
    removeTestKeys();
    if (Failure failure = expectRead(L""); !failure.empty())
        return failure;
    // Checks the root rather than SettingKey, so a key created anywhere along the path would show.
    const LSTATUS after = openKey(TestRoot);
    if (after != ERROR_FILE_NOT_FOUND)
        return "opening the key after reading gave " + errorText(after) + ", not ERROR_FILE_NOT_FOUND";
    return {};
}

Failure valueNotTextIsAFailure()
{
    if (Failure failure = freshKeyWithNumber(L"DataPath"); !failure.empty())
        return failure;
    const win32::RegistryString read = win32::readUserString(SettingKey, L"DataPath");
    // DataPath holds a REG_DWORD here, so readUserString must report an error instead of text.
    if (read.error == 0)
        return "a number read as text \"" + narrow(read.text) + "\" without failure";
    return {};
}

std::wstring tempFolder()
{
    wchar_t path[MAX_PATH];
    // GetTempPathW returns the folder with a trailing backslash and a length without the null, so
    // reportPath appends the file name directly.
    const DWORD length = GetTempPathW(MAX_PATH, path);
    return std::wstring(path, length);
}

std::wstring reportPath()
{
    return tempFolder() + L"orva-probe-report.txt";
}

// The report the probe left, waiting up to thirty seconds for it; empty when none came.
std::string awaitReport(const std::wstring &path)
{
    // Three hundred tries 100 ms apart make the thirty seconds. At most 63 bytes are read, and one
    // zeroed byte of the buffer is left spare.
    for (int tries = 0; tries < 300; ++tries) {
        if (std::FILE *file = _wfopen(path.c_str(), L"rb")) {
            char text[64] = {};
            const size_t length = std::fread(text, 1, sizeof text - 1, file);
            std::fclose(file);
            return std::string(text, length);
        }
        Sleep(100);
    }
    return {};
}

Failure startsFromProgramFolderMinimized()
{
    const std::wstring report = reportPath();
    // Deleting the old report first keeps a report from an earlier run from satisfying this case.
    DeleteFileW(report.c_str());
    SetEnvironmentVariableW(L"ORVA_PROBE_REPORT", report.c_str());
    // Elsewhere than the program's folder, so that only the search of that folder finds it.
    SetCurrentDirectoryW(tempFolder().c_str());
    if (!win32::startProgram(L"ORVA.exe", MinimizedFocus))
        return "ORVA.exe beside the program was not started";
    const std::string state = awaitReport(report);
    // The report holds the show state as decimal text, which is compared with MinimizedFocus
    // turned into text.
    if (state != std::to_string(MinimizedFocus))
        return "the program was given show state \"" + state + "\", expected \"2\"";
    return {};
}

Failure missingProgramIsAFailure()
{
    // Two ways to miss: a bare name that no searched folder holds, and a full path through a
    // folder that does not exist.
    if (win32::startProgram(L"ORVA-not-installed.exe", MinimizedFocus))
        return "starting a missing program reported success";
    if (win32::startProgram(tempFolder() + L"no such folder\\ORVA.exe", MinimizedFocus))
        return "starting a program in a missing folder reported success";
    return {};
}

std::wstring probePath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self(path, length);
    // Keeps everything up to and including the last backslash, so ORVA.exe is looked for in this
    // test program's own folder.
    return self.substr(0, self.find_last_of(L'\\') + 1) + L"ORVA.exe";
}

std::string readAll(HANDLE pipe)
{
    std::string text;
    char buffer[256];
    DWORD got = 0;
    // Reads until ReadFile fails or returns nothing. The loop only ends once every write end is
    // closed, which is why runConsoleProbe closes this process's copies before the reads.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

Pipe inheritablePipe()
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Pipe pipe;
    CreatePipe(&pipe.read, &pipe.write, &inherit, 0);
    // The read end is made non-inheritable, so the child receives only the write end.
    SetHandleInformation(pipe.read, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

// Runs the probe in console mode to its end, with the given standard handles. Null ones are
// what a windowed program started from a command prompt without redirection has.
std::string runConsoleProbe(HANDLE input, HANDLE output, HANDLE error)
{
    const std::wstring report = reportPath();
    DeleteFileW(report.c_str());
    SetEnvironmentVariableW(L"ORVA_PROBE_REPORT", report.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    std::wstring commandLine = L"\"" + probePath() + L"\" console";
    PROCESS_INFORMATION process{};
    // A windowed program gets no console of its own, also under Wine.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, output != nullptr, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return "not started";
    CloseHandle(process.hThread);
    // With handles given, this function takes ownership of the output and error write ends. The
    // caller still closes input.
    if (output != nullptr) {
        CloseHandle(output);
        CloseHandle(error);
    }
    // Waits at most thirty seconds and ignores the result. The report is awaited either way, and a
    // missing report gives empty text.
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hProcess);
    return awaitReport(report);
}

Failure redirectedOutputStays()
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // NUL is opened with an inheritable handle so that it reaches the probe as its standard input.
    const HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    const Pipe output = inheritablePipe();
    const Pipe error = inheritablePipe();
    const std::string state = runConsoleProbe(input, output.write, error.write);
    CloseHandle(input);
    // The pipes are read only after the probe has ended and its write ends are closed, so each
    // read runs to the end of what was written.
    const std::string written = readAll(output.read);
    const std::string complained = readAll(error.read);
    CloseHandle(output.read);
    CloseHandle(error.read);
    if (state.empty())
        return "the probe left no report";
    if (written != "to standard output\r\n")
        return "standard output received \"" + written + "\"";
    if (complained != "to standard error\r\n")
        return "standard error received \"" + complained + "\"";
    return {};
}

Failure attachesToTheStartersConsole()
{
    // Without a console of its own there is nothing for the probe to attach to, so the case fails
    // with a hint instead of a misleading result.
    if (!hasConsole())
        return "these tests have no console to pass on (run them through run-under-wine.sh)";
    // Null handles also turn off handle inheritance in runConsoleProbe.
    const std::string state = runConsoleProbe(nullptr, nullptr, nullptr);
    if (state != "console")
        return "the windowed program reports \"" + state + "\" after using its starter's console";
    return {};
}

struct Case {
    const char *name;
    Failure (*run)();
};

const Case Cases[] = {
    {"stored paths read back: non-ASCII, 600 characters, empty", storedPathsReadBack},
    {"an absent value reads as empty and is not created", absentValueReadsEmpty},
    {"an absent key reads as empty and is not created", absentKeyIsNotCreated},
    {"a value that is not text is a failure", valueNotTextIsAFailure},
    {"ORVA.exe from the program's folder starts minimized with the focus", startsFromProgramFolderMinimized},
    {"a missing program is a failure", missingProgramIsAFailure},
    {"redirected standard output and error stay where they were sent", redirectedOutputStays},
    {"without redirection a windowed program attaches to its starter's console", attachesToTheStartersConsole},
};

} // namespace

int main()
{
    int passed = 0;
    int failed = 0;
    for (const Case &test : Cases) {
        const Failure failure = test.run();
        if (failure.empty()) {
            ++passed;
            std::printf("PASS   %s\n", test.name);
        } else {
            ++failed;
            std::printf("FAIL   %s: %s\n", test.name, failure.c_str());
        }
    }
    // Removes the test keys once more so the cases leave nothing under HKEY_CURRENT_USER.
    removeTestKeys();
    std::printf("%d passed, %d failed\n", passed, failed);
    // Exits with 0 only when nothing failed and at least one case passed, so an empty table also
    // counts as a failure.
    return failed == 0 && passed > 0 ? 0 : 1;
}
