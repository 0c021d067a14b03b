#pragma once

// How the program ends, for whoever started it.
namespace ExitStatus {
inline constexpr int Applied = 0;           // "Patch applied successfully.", or the window closed
inline constexpr int NotApplied = 1;        // "Patch was not applied." (unattended)
inline constexpr int NoDataFile = 2;        // no data file could be opened
inline constexpr int Usage = 64;            // arguments not understood
inline constexpr int UnhandledFailure = 70; // a failure nothing handles was shown
} // namespace ExitStatus
