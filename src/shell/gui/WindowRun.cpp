#include "shell/gui/WindowRun.h"

#include "shell/ExitStatus.h"
#include "shell/gui/DesktopSession.h"

#include <QCoreApplication>

int RunWindow(Platform &platform, PatchWindow &window, LogFile *logFile)
{
    DesktopSession session(platform, window, logFile);
    QObject::connect(&session, &DesktopSession::Ended, QCoreApplication::instance(),
                     [](int status) { QCoreApplication::exit(status); });
    PatchProgram &program = session.Program();
    if (const std::optional<int> ended = session.Start())
        return program.EndLog(*ended == ExitStatus::NoDataFile ? ResultOutcome::NoDataFile : ResultOutcome::InternalFault);
    const int status = QCoreApplication::exec();
    return program.EndLog(status == ExitStatus::UnhandledFailure ? ResultOutcome::InternalFault : program.Verdict());
}
