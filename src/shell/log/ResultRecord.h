#pragma once

#include "shell/log/ResultOutcome.h"

#include <optional>
#include <string>
#include <vector>

// The one line a log ends with, for scripts: "result" and key=value fields, in this order;
// the last ones only where they apply.
struct RunResult {
    ResultOutcome outcome = ResultOutcome::InternalFault;
    int exitStatus = 0;
    int rows = 0;          // rows changed (or, in a dry run or a check, that would change)
    int failed = 0;        // failures reported
    std::string backup;    // the copy made or kept, or restored from; empty: none
    std::string dataFile;  // the data file worked on; empty: none
    // A check's places where the file differs from what the patch leaves ("step 3 TLW"); none
    // in other runs.
    std::optional<std::vector<std::string>> differing = std::nullopt;
    std::string reason = "";    // why the run could not work on the file, where the outcome alone
                                // does not say (no driver: which one, and what to use); empty: none
    std::string logFailed = ""; // why the log file failed after it was opened; empty: it did not
};

// How many places of a check the result record names.
inline constexpr std::size_t DifferingNamed = 3;

// "result outcome=applied exit=0 rows=99 failed=0 backup=... data-file=...", then for a check
// "differing=N first=\"A; B; C\"", then "reason=..." and "log-failed=..." where they apply.
std::string ResultRecord(const RunResult &result);
// The result of a run whose log file failed after it was opened (why; empty: it did not):
// told in the record, and the exit status says the log may lack records.
RunResult WithLogFailure(RunResult result, const std::string &why);
