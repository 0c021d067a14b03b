#include "shell/gui/DesktopSession.h"

#include "BuildIdentity.h"
#include "shell/ExitStatus.h"
#include "shell/UnhandledFailure.h"

DesktopSession::DesktopSession(Platform platform, PatchWindow &window, LogFile *logFile)
    : messageBox_(platform.messageBox, logFile), window_(window), log_(nullptr, logFile),
      program_(WithMessageBox(platform, messageBox_), window_, log_)
{
    connect(&window_, &PatchWindow::ApplyClicked, this, [this] { Guarded([this] { program_.ApplyClicked(); }); });
    connect(&window_, &PatchWindow::CancelExitClicked, this, [this] { Guarded([this] { program_.CancelExitClicked(); }); });
}

std::optional<int> DesktopSession::Start()
{
    bool located = false;
    if (!Guarded([&] { located = program_.Main(); }))
        return ExitStatus::UnhandledFailure;
    if (!located)
        return ExitStatus::NoDataFile;
    return std::nullopt;
}

bool DesktopSession::Guarded(const std::function<void()> &handler)
{
    if (RunUntrapped(messageBox_, BuildIdentity::ProgramTitle, handler))
        return true;
    window_.hide();
    emit Ended(ExitStatus::UnhandledFailure);
    return false;
}
