#pragma once

// How the program ends, for whoever started it.
namespace ExitStatus {
inline constexpr int Applied = 0;           // "Patch applied successfully.", or the window closed before Apply
inline constexpr int NotApplied = 1;        // "Patch was not applied."
inline constexpr int NoDataFile = 2;        // no data file could be opened
inline constexpr int Usage = 64;            // arguments not understood
inline constexpr int NoDisplay = 69;        // the window was asked for where no display opens
inline constexpr int UnhandledFailure = 70; // a failure nothing handles was shown
inline constexpr int Answered = 0;          // --help or --version printed

// A dry run's.
inline constexpr int NothingToChange = 0;
inline constexpr int CheckFailed = 1;       // a failure was reported
inline constexpr int WouldChange = 3;
} // namespace ExitStatus
