/*
 * Runs the program's start-up and its Apply handler without a window, then ends the log with a
 * summary and a verdict. Each step runs through RunUntrapped, so an escaping failure ends the run
 * with UnhandledFailure. A start-up that finds no data file stops before Apply. A dry run's status
 * comes from the error flag and the rows that would change; otherwise the program's own exit
 * status is returned.
 */
#include "shell/UnattendedRun.h"

#include "BuildIdentity.h"
#include "shell/ConsoleLog.h"
#include "shell/ConsoleView.h"
#include "shell/ExitStatus.h"
#include "shell/PatchProgram.h"
#include "shell/UnhandledFailure.h"

namespace {

// Maps a dry run's status to the summary's closing sentence; any other status reads as nothing
// would change.
std::string DryRunVerdict(int status)
{
    switch (status) {
    case ExitStatus::CheckFailed:
        return "Dry run: a failure was reported; the patch would not apply.";
    case ExitStatus::WouldChange:
        return "Dry run: the patch would change the data file; nothing was written.";
    default:
        return "Dry run: nothing would change.";
    }
}

} // namespace

int DryRunStatus(bool errorFlag, const RunOutcome &outcome)
{
    if (errorFlag)
        return ExitStatus::CheckFailed;
    // RowsChanged includes the history row, so a run whose only change is that row still gives
    // WouldChange.
    return outcome.RowsChanged() > 0 ? ExitStatus::WouldChange : ExitStatus::NothingToChange;
}

int RunUnattended(Platform &platform)
{
    const bool dryRun = platform.options.dryRun;
    ConsoleView view(platform.options.verbose);
    ConsoleLog log;
    PatchProgram program(platform, view, log);
    // Every run ends its log with the summary.
    const auto ended = [&](int status, const std::string &verdict) {
        log.Summary(program.Outcome(), program.FailureCount(), verdict);
        return status;
    };
    const std::string unhandled = "A failure nothing handles ended the program.";
    bool located = false;
    // located is set only if Main returns, so a failure inside it skips the data-file check.
    if (!RunUntrapped(platform.messageBox, BuildIdentity::ProgramTitle, [&] { located = program.Main(); }))
        return ended(ExitStatus::UnhandledFailure, unhandled);
    if (!located)
        return ended(ExitStatus::NoDataFile, "No data file could be opened.");
    if (!RunUntrapped(platform.messageBox, BuildIdentity::ProgramTitle, [&] { program.ApplyClicked(); }))
        return ended(ExitStatus::UnhandledFailure, unhandled);
    // Exit is not pressed: its only effect would be the start question, which nobody here
    // could answer.
    if (dryRun) {
        const int status = DryRunStatus(program.ErrorFlag(), program.Outcome());
        return ended(status, DryRunVerdict(status));
    }
    return ended(program.StatusAtExit(),
                 program.ErrorFlag() ? "Patch was not applied." : "Patch applied successfully.");
}
