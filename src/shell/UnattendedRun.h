#pragma once

struct Platform;
struct RunOutcome;

// Start-up and Apply without a window (--unattended, --dry-run, as the platform's options
// say): the same code the window runs, with a log on standard output and the message boxes on
// standard error. Returns the ExitStatus.
int RunUnattended(Platform &platform);

// A dry run's exit status: whether the patch reported a failure or would change the file.
int DryRunStatus(bool errorFlag, const RunOutcome &outcome);
