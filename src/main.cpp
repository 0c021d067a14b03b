/*
 * Parses the command line before any Qt application exists, answers refusals, help and version by
 * printing, and otherwise builds either a windowed or a console application. Each run path names
 * the program and assembles a Platform from a message box suited to its mode, a program starter,
 * the settings store, the program's folder and options parsed again from the application's own
 * arguments. It then hands the Platform to runWindow or runUnattended, whose result is the exit
 * status.
 */
#include "BuildIdentity.h"
#include "shell/ConsoleMessageBox.h"
#include "shell/ConsoleOutput.h"
#include "shell/ExitStatus.h"
#include "shell/PatchIdentity.h"
#include "shell/PatchProgram.h"
#include "shell/ProgramOptions.h"
#include "shell/UnattendedRun.h"
#include "shell/UserSettingsStore.h"
#include "shell/gui/DesktopProgramStarter.h"
#include "shell/gui/PatchWindow.h"
#include "shell/gui/QtMessageBox.h"
#include "shell/gui/WindowRun.h"
#include "shell/gui/WindowedApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#ifdef Q_OS_WIN
#include "win32/ParentConsole.h"
#endif

namespace {

QString programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

// The program's identity, from the build.
void nameProgram()
{
    QCoreApplication::setApplicationName(QString::fromUtf8(BuildIdentity::FileName));
    QCoreApplication::setOrganizationName(QString::fromUtf8(BuildIdentity::ProductName));
    QCoreApplication::setApplicationVersion(programVersion());
}

// The options once the application exists: its arguments keep every character of a path.
ProgramOptions applicationOptions()
{
    // mid(1) drops the program's own path, as the loop in main does.
    return parseArguments(QCoreApplication::arguments().mid(1));
}

int runWithWindow(int argc, char *argv[])
{
    const std::unique_ptr<QApplication> app = openWindowedApplication(argc, argv);
    nameProgram();
    PatchWindow window;
    QtMessageBox messageBox(&window);
    DesktopProgramStarter starter;
    UserSettingsStore settings;
    Platform platform{messageBox, starter, settings, programFolder(), applicationOptions()};
    return runWindow(platform, window);
}

int runWithoutWindow(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameProgram();
    ConsoleMessageBox messageBox;
    DesktopProgramStarter starter;
    UserSettingsStore settings;
    Platform platform{messageBox, starter, settings, programFolder(), applicationOptions()};
    return runUnattended(platform);
}

} // namespace

int main(int argc, char *argv[])
{
    protectStandardStreams();
    QStringList arguments;
    // Starts at 1 to skip the program's own path; this early parse only chooses the mode and the
    // printed answers.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ProgramOptions options = parseArguments(arguments);
#ifdef Q_OS_WIN
    // The program is a windowed one: what the console modes print goes to the command prompt.
    if (options.withoutWindow() || options.help || options.version)
        win32::useParentConsole();
#endif
    if (!options.refused.isEmpty()) {
        // Where there is a console; the window shows it in a box as well.
        writeLine(stderr, refusalText(options).trimmed());
        // With a window the run goes on despite refusals; only the windowless mode stops here,
        // with the usage status.
        if (options.withoutWindow())
            return ExitStatus::Usage;
    }
    // Help and version are answered only when nothing was refused; otherwise a windowed run
    // follows.
    if (options.refused.isEmpty() && options.help) {
        writeLine(stdout, usageText().trimmed());
        return ExitStatus::Answered;
    }
    if (options.refused.isEmpty() && options.version) {
        writeLine(stdout, versionLine());
        return ExitStatus::Answered;
    }
    return options.withoutWindow() ? runWithoutWindow(argc, argv) : runWithWindow(argc, argv);
}
