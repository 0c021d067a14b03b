#include "BuildIdentity.h"
#include "shell/ConsoleMessageBox.h"
#include "shell/ExitStatus.h"
#include "shell/PatchProgram.h"
#include "shell/UnattendedRun.h"
#include "shell/UserSettingsStore.h"
#include "shell/gui/DesktopSession.h"
#include "shell/gui/QtMessageBox.h"
#include "shell/gui/QtProgramStarter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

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
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.0.%3")
                                                .arg(BuildIdentity::VersionMajor)
                                                .arg(BuildIdentity::VersionMinor)
                                                .arg(BuildIdentity::VersionRevision));
}

int runWithWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameProgram();
    QtMessageBox messageBox;
    QtProgramStarter starter;
    UserSettingsStore settings;
    PatchWindow window;
    DesktopSession session(Platform{messageBox, starter, settings, programFolder()}, window);
    QObject::connect(&session, &DesktopSession::ended, &app, [](int status) { QCoreApplication::exit(status); });
    if (const std::optional<int> ended = session.start())
        return *ended;
    return app.exec();
}

int runWithoutWindow(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameProgram();
    ConsoleMessageBox messageBox;
    QtProgramStarter starter;
    UserSettingsStore settings;
    Platform platform{messageBox, starter, settings, programFolder()};
    return runUnattended(platform);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 1)
        return runWithWindow(argc, argv);
#ifdef Q_OS_WIN
    // The program is a windowed one: what the console modes print goes to the command prompt.
    win32::useParentConsole();
#endif
    if (argc == 2 && std::strcmp(argv[1], "--unattended") == 0)
        return runWithoutWindow(argc, argv);
    std::fprintf(stderr,
                 "usage: %s [--unattended]\n"
                 "  Without arguments the patch window opens; Apply patches the data file.\n"
                 "  --unattended  apply the patch without a window. Exit status: 0 applied,\n"
                 "                1 not applied, 2 no data file found.\n",
                 argv[0]);
    return ExitStatus::Usage;
}
