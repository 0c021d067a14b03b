#pragma once

#include "shell/ResultOutcome.h"

#include <string>

// The one line a log ends with, for scripts: "result" and key=value fields, in this order.
struct RunResult {
    ResultOutcome outcome = ResultOutcome::InternalFault;
    int exitStatus = 0;
    int rows = 0;          // rows changed (or, in a dry run, that would change)
    int failed = 0;        // failures reported
    std::string backup;    // the copy made or kept, or restored from; empty: none
    std::string dataFile;  // the data file worked on; empty: none
};

// "result outcome=applied exit=0 rows=99 failed=0 backup=... data-file=..."
std::string ResultRecord(const RunResult &result);
