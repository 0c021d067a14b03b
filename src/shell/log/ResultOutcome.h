#pragma once

#include <string>

// What a run came to, as its result record names it.
enum class ResultOutcome {
    Applied,        // "applied": the patch was written
    AlreadyApplied, // "already-applied": nothing changed, the history already names the patch
    NotApplied,     // "not-applied": a step or check failed, or a restore was refused
    WouldChange,    // "would-change": a dry run found something to change
    NothingToDo,    // "nothing-to-do": a dry run found nothing to change
    Restored,       // "restored": the backup is back in the data file's place
    AlreadyRestored, // "already-restored": the data file already is the copy from before the patch
    Patched,        // "patched": a check found the data file as the patch leaves it
    NotPatched,     // "not-patched": a check found rows the patch would still change
    NoDataFile,     // "no-data-file": no data file (or, to restore, no backup) to work on
    NoDriver,       // "no-driver": the data file is there, but no driver of the program's bitness opens it
    Usage,          // "usage": arguments not understood
    Cancelled,      // "cancelled": the window was closed before Apply
    NoDisplay,      // "no-display": the window was asked for where no display opens
    InternalFault,  // "internal-fault": a failure nothing handles ended the program
};

std::string OutcomeWord(ResultOutcome outcome);
