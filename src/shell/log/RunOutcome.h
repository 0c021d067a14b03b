#pragma once

#include "patchengine/PatchReport.h"

#include <string>
#include <vector>

// What Apply came to: the script's report, the copy made before it, and what became of the
// history row. The log's summary and the run's result read it.
struct RunOutcome {
    PatchReport report;
    std::string backupPath; // the copy made or kept; empty: none
    bool historyAdded = false;
    bool historyPresent = false; // the last row already named the patch
    bool pastPatch = false;      // a later patch follows this one in the history: nothing was run

    // Rows added or whose stored values differ, the history row included.
    int RowsChanged() const { return report.RowsChanged() + (historyAdded ? 1 : 0); }
    // Nothing changed, in a file whose history already names the patch.
    bool AlreadyApplied() const { return (historyPresent || pastPatch) && RowsChanged() == 0; }
    // Where rows changed: the script's places, then "history" for an added row.
    std::vector<std::string> ChangedPlaces() const
    {
        std::vector<std::string> places = report.ChangedPlaces();
        if (historyAdded)
            places.push_back("history");
        return places;
    }
};
