#pragma once

#include "edits/TaxonID.h"
#include "foundation/RunError.h"

namespace Patch0613 {
struct EditStep;
struct PanelStamp;
} // namespace Patch0613

// What the script did to the data file, one record per edit, for whoever keeps a log (the
// window keeps none). "changed" is true only where a stored value really differed.
class PatchLog {
public:
    virtual ~PatchLog() = default;

    virtual void probabilitiesStored(bool changed) = 0;
    virtual void panelStamped(const Patch0613::PanelStamp &stamp, bool changed) = 0;
    // A rename found its taxon and stored the new name, or a lookup found its taxon.
    virtual void taxonFound(const Patch0613::EditStep &step, TaxonID id) = 0;
    virtual void taxonNotFound(const Patch0613::EditStep &step) = 0;
    // The step's note: its own text, or the designation put in front of the present one.
    virtual void noteStored(const Patch0613::EditStep &step, TaxonID id, bool changed) = 0;
    virtual void noteNotFound(const Patch0613::EditStep &step, TaxonID id) = 0;
    // An edit of the step reported this failure; the script goes on.
    virtual void stepFailed(const Patch0613::EditStep &step, const RunError &error) = 0;
    // After a failure: what the step had written is undone, as if the step had not run.
    virtual void stepUndone(const Patch0613::EditStep &step) = 0;
    // The script's own failure, which ends it.
    virtual void scriptFailed(const RunError &error) = 0;
};
