/*
 * Runs a DesktopSession in the application's event loop and returns its exit status.
 */
#include "shell/gui/WindowRun.h"

#include "shell/gui/DesktopSession.h"

#include <QCoreApplication>

int RunWindow(Platform &platform, PatchWindow &window, LogFile *logFile)
{
    DesktopSession session(platform, window, logFile);
    // An unhandled failure ends the event loop with its status, which exec returns to End.
    QObject::connect(&session, &DesktopSession::Ended, QCoreApplication::instance(),
                     [](int status) { QCoreApplication::exit(status); });
    if (const std::optional<int> ended = session.Start())
        return *ended;
    return session.End(QCoreApplication::exec());
}
