#include "shell/gui/DesktopSession.h"

#include "BuildIdentity.h"
#include "shell/ExitStatus.h"
#include "shell/UnhandledFailure.h"

DesktopSession::DesktopSession(Platform platform, PatchWindow &window)
    : messageBox_(platform.messageBox), window_(window), program_(std::move(platform), window_, log_)
{
    connect(&window_, &PatchWindow::applyClicked, this, [this] { guarded([this] { program_.ApplyClicked(); }); });
    connect(&window_, &PatchWindow::cancelExitClicked, this, [this] { guarded([this] { program_.CancelExitClicked(); }); });
}

std::optional<int> DesktopSession::start()
{
    bool located = false;
    if (!guarded([&] { located = program_.Main(); }))
        return ExitStatus::UnhandledFailure;
    if (!located)
        return ExitStatus::NoDataFile;
    return std::nullopt;
}

bool DesktopSession::guarded(const std::function<void()> &handler)
{
    if (runUntrapped(messageBox_, QString::fromUtf8(BuildIdentity::ProgramTitle), handler))
        return true;
    window_.hide();
    emit ended(ExitStatus::UnhandledFailure);
    return false;
}
