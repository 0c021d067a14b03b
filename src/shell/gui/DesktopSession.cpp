#include "shell/gui/DesktopSession.h"

#include "BuildIdentity.h"
#include "shell/ExitStatus.h"
#include "shell/UnhandledFailure.h"

DesktopSession::DesktopSession(Platform platform, frmUpdateMe &window)
    : messageBox_(platform.messageBox), window_(window), program_(std::move(platform), window_)
{
    connect(&window_, &frmUpdateMe::cmdOKClicked, this, [this] { guarded([this] { program_.cmdOK_Click(); }); });
    connect(&window_, &frmUpdateMe::command1Clicked, this, [this] { guarded([this] { program_.Command1_Click(); }); });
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
