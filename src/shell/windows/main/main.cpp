#include "foundation/StandardStreams.h"
#include "foundation/SystemLockFile.h"
#include "foundation/SystemTemporaryFolder.h"
#include "patchengine/PatchDefinition.h"
#include "shell/console/ConsoleAnswer.h"
#include "shell/console/ConsoleMessageBox.h"
#include "shell/console/ConsoleOutput.h"
#include "shell/console/UnattendedRun.h"
#include "shell/DataFileCandidates.h"
#include "shell/log/LogFile.h"
#include "shell/platform/Platform.h"
#include "shell/ProgramOptions.h"
#include "shell/restore/RestoreRun.h"
#include "shell/windows/AccessDriverBitness.h"
#include "shell/windows/RegistrySettingsStore.h"
#include "foundation/windows/WideText.h"
#include "shell/windows/Win32MessageBox.h"
#include "shell/windows/Win32ProgramStarter.h"
#include "shell/windows/WindowRun.h"
#include "win32/ParentConsole.h"

#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>
// The shell's MessageBox class, not Windows' macro of that name.
#undef MessageBox

namespace {

// The command line's arguments after the program's name, as UTF-8: split by the C runtime
// (shell32's CommandLineToArgvW would load the window's DLLs into a run that opens no window).
std::vector<std::string> Arguments()
{
    std::vector<std::string> result;
    for (int i = 1; __wargv && i < __argc; ++i)
        result.push_back(Narrow(__wargv[i]));
    return result;
}

// The folder that holds this program.
std::string ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return Narrow(path.substr(0, path.find_last_of(L'\\')));
}

// The platform services of Windows, for either run.
struct WindowsServices {
    Win32ProgramStarter starter;
    RegistrySettingsStore settings;
    SystemLockFile lockFile;
    SystemTemporaryFolder scratchFolder{ThisPatch().fileName};

    Platform For(MessageBox &messageBox, const ProgramOptions &options)
    {
        Platform platform{messageBox, starter, settings, lockFile, scratchFolder, ProgramFolder(), options};
        platform.otherBitnessAccessDriver = OtherBitnessAccessDriverInstalled;
        return platform;
    }
};

int RunWithWindow(const ProgramOptions &options, LogFile &logFile)
{
    Win32MessageBox messageBox;
    WindowsServices services;
    Platform platform = services.For(messageBox, options);
    return RunWindow(platform, messageBox, &logFile);
}

int RunWithoutWindow(const ProgramOptions &options, LogFile &logFile)
{
    ConsoleMessageBox messageBox;
    WindowsServices services;
    Platform platform = services.For(messageBox, options);
    // A check only reads, whatever else the command line asks for.
    return options.restore && !options.check ? RunRestore(platform, logFile) : RunUnattended(platform, logFile);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const ProgramOptions options = ParseArguments(Arguments(), BuiltForWindows);
    // A windowed program: what the console modes (and a refused argument) print goes to the
    // command prompt that started it, or to the handles it was given.
    if (options.WithoutWindow() || options.help || options.version || !options.refused.empty())
        win32::useParentConsole();
    ProtectStandardStreams();
    RegistrySettingsStore settings;
    LogFile logFile(options.logFile, DataFileCandidates(options, ProgramFolder(), settings));
    if (const std::optional<int> answered = AnswerOnConsole(options, logFile))
        return *answered;
    return options.WithoutWindow() ? RunWithoutWindow(options, logFile) : RunWithWindow(options, logFile);
}
