#pragma once

struct Platform;

// Exit statuses of an unattended run.
namespace UnattendedExit {
inline constexpr int Applied = 0;
inline constexpr int NotApplied = 1;
inline constexpr int NoDataFile = 2;
} // namespace UnattendedExit

// Start-up, Apply and Exit without a window: the same code the window runs, with the window's
// texts on standard output and the message boxes on standard error.
int runUnattended(Platform &platform);
