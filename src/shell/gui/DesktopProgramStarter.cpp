#include "shell/gui/DesktopProgramStarter.h"

#include "foundation/RunError.h"

#include <QProcess>

// The window style asks for a minimized window, which a desktop here has no way to pass on.
void DesktopProgramStarter::Start(const std::string &fileName, int)
{
    if (!QProcess::startDetached(QString::fromStdString(fileName), {}))
        throw RunError(ErrNo::FileNotFound, "File not found");
}
