/*
 * Drives the program from a window. Start-up and each button's handler run through Guarded, which
 * shows an escaping failure, closes the data file and passes UnhandledFailure to the ended
 * callback. Start and End close the log with an outcome.
 */
#include "shell/WindowSession.h"

#include "patchengine/PatchDefinition.h"
#include "shell/log/ExitStatus.h"
#include "shell/UnhandledFailure.h"

// program_ is declared after messageBox_ and log_, so both exist when it is built from them.
WindowSession::WindowSession(Platform platform, PatchView &view, std::function<void(int)> ended, LogFile *logFile)
    : messageBox_(platform.messageBox, logFile), ended_(std::move(ended)), log_(nullptr, logFile),
      program_(WithMessageBox(platform, messageBox_), view, log_)
{
}

std::optional<int> WindowSession::Start()
{
    bool located = false;
    if (!Guarded([&] { located = program_.Main(); }))
        return program_.EndLog(ResultOutcome::InternalFault);
    if (!located)
        return program_.EndLog(program_.Verdict());
    return std::nullopt;
}

int WindowSession::End(int loopStatus)
{
    // A loop that ended on an unhandled failure is logged as an internal fault instead of the
    // program's verdict.
    return program_.EndLog(loopStatus == ExitStatus::UnhandledFailure ? ResultOutcome::InternalFault
                                                                      : program_.Verdict());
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
    if (RunUntrapped(messageBox_, ThisPatch().title, handler))
        return true;
    program_.CloseDataFile();
    ended_(ExitStatus::UnhandledFailure);
    return false;
}
