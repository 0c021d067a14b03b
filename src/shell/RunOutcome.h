#pragma once

#include "patch0613/PatchReport.h"

// What Apply came to: the script's report and whether it added the history row. The log's
// summary and a dry run's verdict read it.
struct RunOutcome {
    PatchReport report;
    bool historyAdded = false;

    // Rows added or whose stored values differ, the history row included.
    int RowsChanged() const { return report.RowsChanged() + (historyAdded ? 1 : 0); }
};
