#include "shell/gui/DesktopProgramStarter.h"

#include "foundation/RunError.h"

#ifdef Q_OS_WIN
#include "win32/ProcessStart.h"
#else
#include <QProcess>
#endif

void DesktopProgramStarter::start(const QString &fileName, int windowStyle)
{
#ifdef Q_OS_WIN
    // The window styles are the ShowWindow codes (2 = minimized with the focus).
    const bool started = win32::startProgram(fileName.toStdWString(), windowStyle);
#else
    Q_UNUSED(windowStyle);
    const bool started = QProcess::startDetached(fileName, {});
#endif
    if (!started)
        throw RunError(ErrNo::FileNotFound, QStringLiteral("File not found"));
}
