/*
 * Maps what a run came to, with the first failure's number, to the process exit status from the
 * ExitStatus table. Only NotApplied looks at the failure number, to tell a busy file or a missing
 * write permission from other failures.
 */
#include "shell/log/ExitStatus.h"

#include "foundation/RunError.h"

namespace {

int NotAppliedStatus(std::int32_t firstFailure)
{
    // Lock and in-use failures give 75, so a caller may retry; a read-only data file gives 77; any
    // other number, 0 among them, gives 1.
    switch (firstFailure) {
    case ErrNo::Locked:
    case ErrNo::LockedByUser:
    case ErrNo::FileInUse: // also another copy of the patch at work on the file
        return ExitStatus::TryAgainLater;
    case ErrNo::ReadOnly:
        return ExitStatus::NoPermission;
    default:
        return ExitStatus::NotApplied;
    }
}

} // namespace

int ExitStatusFor(ResultOutcome outcome, std::int32_t firstFailure)
{
    switch (outcome) {
    case ResultOutcome::Applied:
    case ResultOutcome::AlreadyApplied:
    case ResultOutcome::NothingToDo:
    case ResultOutcome::Restored:
    case ResultOutcome::AlreadyRestored:
    // A window closed before Apply ends with the success status 0.
    case ResultOutcome::Cancelled:
        return ExitStatus::Applied;
    case ResultOutcome::NotApplied:
        return NotAppliedStatus(firstFailure);
    case ResultOutcome::WouldChange:
        // WouldChange and NotPatched share status 3.
        return ExitStatus::WouldChange;
    case ResultOutcome::Patched:
        return ExitStatus::Applied;
    case ResultOutcome::NotPatched:
        return ExitStatus::NotPatched;
    case ResultOutcome::NoDataFile:
        return ExitStatus::NoDataFile;
    case ResultOutcome::NoDriver:
        return ExitStatus::NoDriver;
    case ResultOutcome::Usage:
        return ExitStatus::Usage;
    case ResultOutcome::NoDisplay:
        return ExitStatus::NoDisplay;
    case ResultOutcome::InternalFault:
        // InternalFault, and any value outside the listed cases, falls through to status 70.
        break;
    }
    return ExitStatus::UnhandledFailure;
}
