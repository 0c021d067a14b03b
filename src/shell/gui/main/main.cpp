/*
 * Starts the patch program on the Linux desktop. It guards the standard streams, parses the
 * arguments, opens the --log file, and lets a console answer end the program before any Qt
 * application object exists. Otherwise it makes either a windowed run (a QApplication, a
 * PatchWindow and a Qt message box) or a run without a window (a QCoreApplication and a console
 * message box). A run without a window then restores or runs unattended. Both runs build a
 * DesktopServices and hand its members to a Platform made in the same scope, so they last for the
 * whole run.
 */
#include "BuildIdentity.h"
#include "foundation/FilePath.h"
#include "foundation/StandardStreams.h"
#include "foundation/SystemLockFile.h"
#include "foundation/SystemTemporaryFolder.h"
#include "patchengine/PatchDefinition.h"
#include "shell/console/ConsoleAnswer.h"
#include "shell/console/ConsoleMessageBox.h"
#include "shell/console/ConsoleOutput.h"
#include "shell/console/UnattendedRun.h"
#include "shell/DataFileCandidates.h"
#include "shell/gui/DesktopProgramStarter.h"
#include "shell/gui/IniSettingsStore.h"
#include "shell/gui/PatchWindow.h"
#include "shell/gui/QtMessageBox.h"
#include "shell/gui/WindowedApplication.h"
#include "shell/gui/WindowRun.h"
#include "shell/log/LogFile.h"
#include "shell/ProgramVersion.h"
#include "shell/platform/Platform.h"
#include "shell/ProgramOptions.h"
#include "shell/restore/RestoreRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <filesystem>
#include <system_error>

namespace {

// Read from the system, so it is known before the application object is made.
std::string ProgramFolder()
{
    std::error_code error;
    // The link names this executable; when it cannot be read, the folder falls back to the
    // relative ".".
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : Utf8FromPath(program.parent_path());
}

// The program's identity, from the build.
void NameProgram()
{
    QCoreApplication::setApplicationName(QString::fromUtf8(ThisPatch().fileName));
    QCoreApplication::setOrganizationName(QString::fromUtf8(BuildIdentity::ProductName));
    QCoreApplication::setApplicationVersion(QString::fromStdString(ProgramVersion()));
}

// The platform services of the Linux desktop, for either run.
struct DesktopServices {
    DesktopProgramStarter starter;
    IniSettingsStore settings;
    SystemLockFile lockFile;
    // The scratch folder is named after the patch's file name.
    SystemTemporaryFolder scratchFolder{ThisPatch().fileName};

    Platform For(MessageBox &messageBox, const ProgramOptions &options)
    {
        // The program folder is read again from the system on each call.
        return Platform{messageBox, starter, settings, lockFile, scratchFolder, ProgramFolder(), options};
    }
};

int RunWithWindow(int argc, char *argv[], const ProgramOptions &options, LogFile &logFile)
{
    // The application object comes before the window, since Qt needs it before any widget. Being
    // declared first, it is also destroyed last, after the window and the services.
    const std::unique_ptr<QApplication> app = OpenWindowedApplication(argc, argv, logFile);
    NameProgram();
    PatchWindow window;
    // The message box takes the window as its parent.
    QtMessageBox messageBox(&window);
    DesktopServices services;
    Platform platform = services.For(messageBox, options);
    return RunWindow(platform, window, &logFile);
}

int RunWithoutWindow(int argc, char *argv[], const ProgramOptions &options, LogFile &logFile)
{
    // A core application without widgets, so this run needs no display.
    QCoreApplication app(argc, argv);
    NameProgram();
    ConsoleMessageBox messageBox;
    DesktopServices services;
    Platform platform = services.For(messageBox, options);
    // A check only reads, whatever else the command line asks for.
    return options.restore && !options.check ? RunRestore(platform, logFile) : RunUnattended(platform, logFile);
}

} // namespace

int main(int argc, char *argv[])
{
    // Done before anything can write to a standard stream.
    ProtectStandardStreams();
    // The arguments' bytes are the paths the system takes: every character of a path is kept.
    const ProgramOptions options =
        ParseArguments(std::vector<std::string>(argv + 1, argv + argc), BuiltForWindows);
    IniSettingsStore settings;
    // The data-file candidates are passed so the log file can refuse a path that is one of them or
    // one of their kept copies.
    LogFile logFile(options.logFile, DataFileCandidates(options, ProgramFolder(), settings));
    // When the command line is answered on the console, that status ends the program and no run
    // starts.
    if (const std::optional<int> answered = AnswerOnConsole(options, logFile))
        return *answered;
    return options.WithoutWindow() ? RunWithoutWindow(argc, argv, options, logFile)
                                   : RunWithWindow(argc, argv, options, logFile);
}
