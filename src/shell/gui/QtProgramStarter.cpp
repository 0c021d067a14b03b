/*
 * Starts a program by name as a detached process; on Windows the window style goes to the new
 * process as its ShowWindow code.
 */
#include "shell/gui/QtProgramStarter.h"

#include "foundation/RunError.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

void QtProgramStarter::start(const QString &fileName, int windowStyle)
{
    QProcess process;
    process.setProgram(fileName);
#ifdef Q_OS_WIN
    // The window styles are the ShowWindow codes (2 = minimized with the focus).
    process.setCreateProcessArgumentsModifier(
        [windowStyle](QProcess::CreateProcessArguments *args) {
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = WORD(windowStyle);
        });
#else
    Q_UNUSED(windowStyle);
#endif
    // Any start failure is reported as file not found, whatever the cause.
    if (!process.startDetached())
        throw RunError(ErrNo::FileNotFound, QStringLiteral("File not found"));
}
