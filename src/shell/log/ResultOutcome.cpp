/*
 * Gives the word a result record uses for each outcome. Each word is the one listed beside the
 * enum value.
 */
#include "shell/log/ResultOutcome.h"

std::string OutcomeWord(ResultOutcome outcome)
{
    switch (outcome) {
    case ResultOutcome::Applied:
        return "applied";
    case ResultOutcome::AlreadyApplied:
        return "already-applied";
    case ResultOutcome::NotApplied:
        return "not-applied";
    case ResultOutcome::WouldChange:
        return "would-change";
    case ResultOutcome::NothingToDo:
        return "nothing-to-do";
    case ResultOutcome::Restored:
        return "restored";
    case ResultOutcome::AlreadyRestored:
        return "already-restored";
    case ResultOutcome::Patched:
        return "patched";
    case ResultOutcome::NotPatched:
        return "not-patched";
    case ResultOutcome::NoDataFile:
        return "no-data-file";
    case ResultOutcome::NoDriver:
        return "no-driver";
    case ResultOutcome::Usage:
        return "usage";
    case ResultOutcome::Cancelled:
        return "cancelled";
    case ResultOutcome::NoDisplay:
        return "no-display";
    case ResultOutcome::InternalFault:
        // InternalFault, and any value outside the listed cases, leaves the switch and is named
        // "internal-fault".
        break;
    }
    return "internal-fault";
}
