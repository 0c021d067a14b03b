#pragma once

#include "edits/EditPrimitives.h"
#include "foundation/RunError.h"

#include <optional>
#include <string>
#include <vector>

struct EditStep;
struct PanelStamp;

// What one step of the patch came to.
struct StepOutcome {
    const EditStep *step = nullptr;
    EditResult lookup;    // the rename or the lookup by name
    EditResult note;      // the step's own note; Untouched when it has none or was not reached
    bool undone = false;  // a failure undid what the step had written

    // The first failure the step reported, or none.
    const RunError *Failure() const;
    // Rows whose stored values the step changed and kept.
    int RowsChanged() const;
};

struct StampOutcome {
    const PanelStamp *stamp = nullptr;
    bool changed = false;
};

// Everything the script did, gathered as it ran: the log, the window's outcome, the summary
// and a dry run's verdict all read it.
struct PatchReport {
    std::optional<bool> probabilitiesChanged; // none when the edit did not complete
    std::vector<StampOutcome> stamps;
    std::vector<StepOutcome> steps;
    std::optional<RunError> scriptFailure;    // the failure that ended the script

    // Counts over the steps that were kept (undone ones count for nothing).
    int Renamed() const;
    int NotesWritten() const;
    // Taxa not found by name (the presence check's absence excluded) and found taxa without
    // a note row.
    int NotFound() const;
    // Rows added, or whose stored values differ, by the probability edit, the stamps and the
    // kept steps.
    int RowsChanged() const;
    // Where those rows are: "probabilities", then "step N PANEL" for each kept step, then
    // "stamp PANEL", in the script's order within each.
    std::vector<std::string> ChangedPlaces() const;
};

// The panel a step works on, as the log names it: "TLW" for the table TLWBASE.
std::string PanelOf(const EditStep &step);
