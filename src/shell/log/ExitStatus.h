#pragma once

#include "shell/log/ResultOutcome.h"

#include <cstdint>

// How the program ends, for whoever started it: one table for every mode, so a script can act
// on the status alone.
namespace ExitStatus {
inline constexpr int Applied = 0;           // applied or already applied, restored, nothing to do,
                                            // or the window closed before Apply
inline constexpr int NotApplied = 1;        // a step or check failed, or a restore was refused
inline constexpr int NoDataFile = 2;        // no data file, no backup to restore
inline constexpr int WouldChange = 3;       // a dry run found something to change
inline constexpr int NotPatched = 3;        // a check found rows the patch would still change
inline constexpr int Usage = 64;            // arguments not understood
inline constexpr int NoDisplay = 69;        // the window was asked for where no display opens
inline constexpr int NoDriver = 69;         // no driver of the program's bitness opens the data file
inline constexpr int UnhandledFailure = 70; // a failure nothing handles was shown
inline constexpr int CannotCreateOutput = 73; // the log file named by --log is refused or cannot be opened
inline constexpr int LogFailed = 74;        // the run succeeded, but the log file failed after it was
                                            // opened: records, the result among them, may be missing
inline constexpr int TryAgainLater = 75;    // the data file is in use, or another patch runs on it
inline constexpr int NoPermission = 77;     // the data file or its folder may not be written
inline constexpr int Answered = 0;          // --help or --version printed
} // namespace ExitStatus

// The status of a run that came to outcome; firstFailure is the number of the first failure
// reported (0: none), which tells a file in use and a missing permission from other failures.
int ExitStatusFor(ResultOutcome outcome, std::int32_t firstFailure);
