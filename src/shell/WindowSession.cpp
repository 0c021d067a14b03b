#include "shell/WindowSession.h"

#include "BuildIdentity.h"
#include "shell/ExitStatus.h"
#include "shell/UnhandledFailure.h"

WindowSession::WindowSession(Platform platform, PatchView &view, std::function<void(int)> ended)
    : messageBox_(platform.messageBox), ended_(std::move(ended)), program_(std::move(platform), view, log_)
{
}

std::optional<int> WindowSession::Start()
{
    bool located = false;
    if (!Guarded([&] { located = program_.Main(); }))
        return ExitStatus::UnhandledFailure;
    if (!located)
        return ExitStatus::NoDataFile;
    return std::nullopt;
}

void WindowSession::ApplyClicked()
{
    Guarded([this] { program_.ApplyClicked(); });
}

void WindowSession::CancelExitClicked()
{
    Guarded([this] { program_.CancelExitClicked(); });
}

bool WindowSession::Guarded(const std::function<void()> &handler)
{
    if (RunUntrapped(messageBox_, BuildIdentity::ProgramTitle, handler))
        return true;
    ended_(ExitStatus::UnhandledFailure);
    return false;
}
