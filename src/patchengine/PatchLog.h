#pragma once

#include "foundation/RunError.h"
#include "patchengine/PatchReport.h"

// Told of each edit of the script as it completes, for whoever keeps a log as the run goes
// (the window keeps none). Every outcome is also in the report ApplyPatch returns.
class PatchLog {
public:
    virtual ~PatchLog() = default;

    virtual void ProbabilitiesStored(bool changed) = 0;
    virtual void PanelStamped(const StampOutcome &stamp) = 0;
    // A step ended: its lookup, its note, and whether a failure undid it.
    virtual void StepDone(const StepOutcome &step) = 0;
    // The script's own failure, which ends it.
    virtual void ScriptFailed(const RunError &error) = 0;
};
