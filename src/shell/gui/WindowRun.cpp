#include "shell/gui/WindowRun.h"

#include "BuildIdentity.h"
#include "shell/ExitStatus.h"
#include "shell/MessageBox.h"
#include "shell/gui/DesktopSession.h"

#include <QCoreApplication>

int runWindow(Platform &platform, PatchWindow &window)
{
    if (!platform.options.refused.isEmpty()) {
        platform.messageBox.show(refusalText(platform.options).replace(QLatin1String("\n"), QLatin1String("\r\n")),
                                 QString::fromUtf8(BuildIdentity::ProgramTitle), MsgStyle::OkOnly);
        return ExitStatus::Usage;
    }
    DesktopSession session(platform, window);
    QObject::connect(&session, &DesktopSession::ended, QCoreApplication::instance(),
                     [](int status) { QCoreApplication::exit(status); });
    if (const std::optional<int> ended = session.start())
        return *ended;
    const int status = QCoreApplication::exec();
    return status != 0 ? status : session.program().exitStatus();
}
