#include "patchengine/PatchReport.h"

#include "patchengine/PatchScript.h"

namespace {

int Count(bool counted)
{
    return counted ? 1 : 0;
}

// Notes the step wrote: the designation its rename put in front, and its own note.
int NotesWrittenBy(const StepOutcome &step)
{
    return Count(step.lookup.note == NoteOutcome::Written) + Count(step.note.note == NoteOutcome::Written);
}

// Its taxon not found by name (the presence check's absence is its answer, not a miss), and
// a found taxon without a note row.
int NotFoundBy(const StepOutcome &step)
{
    const bool taxonMissing = step.lookup.taxon.outcome == TaxonLookup::Outcome::NotFound
        && step.step->form != StepForm::PresenceCheck;
    return Count(taxonMissing) + Count(step.lookup.note == NoteOutcome::NoNoteRow)
        + Count(step.note.note == NoteOutcome::NoNoteRow);
}

// The sum of what each kept step adds up to.
template <typename PerStep>
int SumOverKept(const std::vector<StepOutcome> &steps, PerStep perStep)
{
    int sum = 0;
    for (const StepOutcome &step : steps) {
        if (!step.undone)
            sum += perStep(step);
    }
    return sum;
}

} // namespace

const RunError *StepOutcome::Failure() const
{
    if (lookup.failure)
        return &*lookup.failure;
    if (note.failure)
        return &*note.failure;
    return nullptr;
}

int StepOutcome::RowsChanged() const
{
    return undone ? 0 : lookup.rowsChanged + note.rowsChanged;
}

int PatchReport::Renamed() const
{
    return SumOverKept(steps, [](const StepOutcome &step) {
        return Count(step.step->newName != nullptr && step.lookup.taxon.IsFound());
    });
}

int PatchReport::NotesWritten() const
{
    return SumOverKept(steps, NotesWrittenBy);
}

int PatchReport::NotFound() const
{
    return SumOverKept(steps, NotFoundBy);
}

int PatchReport::RowsChanged() const
{
    int rows = Count(probabilitiesChanged.value_or(false));
    for (const StampOutcome &stamp : stamps)
        rows += Count(stamp.changed);
    return rows + SumOverKept(steps, [](const StepOutcome &step) { return step.RowsChanged(); });
}

std::vector<std::string> PatchReport::ChangedPlaces() const
{
    std::vector<std::string> places;
    if (probabilitiesChanged.value_or(false))
        places.push_back("probabilities");
    for (const StepOutcome &step : steps) {
        if (step.RowsChanged() > 0)
            places.push_back("step " + std::to_string(step.step->number) + " " + PanelOf(*step.step));
    }
    for (const StampOutcome &stamp : stamps) {
        if (stamp.changed)
            places.push_back(std::string("stamp ") + stamp.stamp->panelCode);
    }
    return places;
}

std::string PanelOf(const EditStep &step)
{
    std::string panel = step.taxaTable;
    panel.resize(panel.size() - 4);
    return panel;
}
