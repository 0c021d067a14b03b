#include "shell/gui/WindowRun.h"

#include "BuildIdentity.h"
#include "foundation/Text.h"
#include "shell/ExitStatus.h"
#include "shell/MessageBox.h"
#include "shell/gui/DesktopSession.h"

#include <QCoreApplication>

int RunWindow(Platform &platform, PatchWindow &window)
{
    if (!platform.options.refused.empty()) {
        platform.messageBox.Show(ReplaceAll(RefusalText(platform.options), "\n", "\r\n"),
                                 BuildIdentity::ProgramTitle, MsgStyle::OkOnly);
        return ExitStatus::Usage;
    }
    DesktopSession session(platform, window);
    QObject::connect(&session, &DesktopSession::Ended, QCoreApplication::instance(),
                     [](int status) { QCoreApplication::exit(status); });
    if (const std::optional<int> ended = session.Start())
        return *ended;
    const int status = QCoreApplication::exec();
    return status != 0 ? status : session.Program().StatusAtExit();
}
