#include "patch0613/ApplyPatch.h"

#include "datafile/CompendiumTables.h"
#include "datafile/Recordset.h"
#include "datafile/Transaction.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"
#include "patch0613/Likelihood.h"
#include "patch0613/PatchContent.h"
#include "patch0613/PatchLog.h"

#include <cstring>

using namespace Patch0613;

namespace {

constexpr std::int16_t StartProgress = 10;
constexpr std::int16_t ProgressAfterProbabilityEdit = 25;

Value HandedOver(const FieldValue &value)
{
    switch (value.kind) {
    case ValueKind::Text:
        return Value(value.text);
    case ValueKind::Integer16:
        return Value(static_cast<int>(static_cast<std::int16_t>(value.number)));
    case ValueKind::Double:
        break;
    }
    return Value(value.number);
}

// The script as it runs: the data file, where outcomes are told, and the report they go into.
class ScriptRun {
public:
    ScriptRun(EditSession &session, PatchLog &log, PatchReport &report)
        : session_(session), log_(log), report_(report)
    {
    }

    void ApplyProbabilityEdit();
    void StampPanel(const char *panelCode);
    StepOutcome RunWholeEditStep(const EditStep &step);
    // Where a failure of the script's own work is told: the panel it was working on.
    std::string FailurePlace() const { return std::string("Patch Failed to update ORVA Quanta ") + panel_ + " Database"; }
    void WorkOn(const char *panelCode) { panel_ = panelCode; }

private:
    void RunEditStep(StepOutcome &outcome);

    EditSession &session_;
    PatchLog &log_;
    PatchReport &report_;
    const char *panel_ = "QD";
};

void ScriptRun::ApplyProbabilityEdit()
{
    // Whatever is assigned on the row and not yet stored is dropped when a failure ends it.
    auto row = session_.File().OpenQuery(ProbabilityEditQuery());
    for (const FieldValue &value : ProbabilityEditValues)
        row->SetField(value.column, HandedOver(value));
    row->SetField(LikelihoodColumn, RoundToSixDecimals(ComputeLikelihood(*row)));
    const bool changed = row->Update();
    CloseRecordset(row);
    report_.probabilitiesChanged = changed;
    log_.ProbabilitiesStored(changed);
}

void ScriptRun::StampPanel(const char *panelCode)
{
    for (const PanelStamp &stamp : PanelStamps) {
        if (std::strcmp(stamp.panelCode, panelCode) != 0)
            continue;
        WorkOn(panelCode);
        auto panel = session_.File().OpenQuery(CompendiumTables::SelectPanel(stamp.panelCode));
        panel->SetField(CompendiumTables::PanelLastUpdated, stamp.lastUpdated);
        panel->SetField(CompendiumTables::PanelDBVersion, stamp.dbVersion);
        const StampOutcome outcome{&stamp, panel->Update()};
        CloseRecordset(panel);
        report_.stamps.push_back(outcome);
        log_.PanelStamped(outcome);
    }
}

// The step's calls: the rename or the lookup by name, then the step's own note for the taxon
// that call found.
void ScriptRun::RunEditStep(StepOutcome &outcome)
{
    const EditStep &step = *outcome.step;
    outcome.lookup = step.newName != nullptr
        ? RenameTaxon(session_, step.name, step.newName, step.taxaTable, step.form == StepForm::RenameWithDesignation)
        : FindTaxon(session_, step.name, step.taxaTable);
    if (step.note != nullptr)
        outcome.note = ReplaceTaxonNote(session_, outcome.lookup.taxon, step.note, step.notesTable);
}

// A step's writes are stored together or not at all: when one of its calls fails, what the
// calls before it wrote is undone. Beginning and storing the step are the script's own work,
// so a file another program holds ends the script there, with the step undone and not told.
StepOutcome ScriptRun::RunWholeEditStep(const EditStep &step)
{
    StepOutcome outcome;
    outcome.step = &step;
    {
        Transaction transaction(session_.File());
        RunEditStep(outcome);
        outcome.undone = outcome.Failure() != nullptr;
        if (!outcome.undone)
            transaction.Commit();
    }
    report_.steps.push_back(outcome);
    log_.StepDone(outcome);
    return outcome;
}

} // namespace

Query ProbabilityEditQuery()
{
    return CompendiumTables::SelectById(ProbabilityEditTable, ProbabilityEditId);
}

PatchReport ApplyPatch(EditSession &session, PatchLog &log)
{
    PatchReport report;
    ScriptRun run(session, log, report);
    session.display.SetProgress(StartProgress);
    try {
        run.ApplyProbabilityEdit();
        std::int16_t progress = ProgressAfterProbabilityEdit;
        session.display.SetProgress(progress);
        run.StampPanel(PanelStamps.front().panelCode);

        for (const EditGroup &group : EditGroups) {
            std::int16_t edited = 0;
            bool presenceCheck = false;
            bool absent = false;
            for (const EditStep &step : EditSteps) {
                if (step.group != group.number)
                    continue;
                run.WorkOn(group.panelCode);
                const StepOutcome outcome = run.RunWholeEditStep(step);
                presenceCheck = step.form == StepForm::PresenceCheck;
                if (presenceCheck)
                    absent = outcome.lookup.taxon.outcome == TaxonLookup::Outcome::NotFound;
                else
                    ++edited;
            }
            if (presenceCheck) {
                // Only a taxon known to be absent stamps the panel; a failed lookup does not.
                if (absent)
                    run.StampPanel(group.panelCode);
                continue;
            }
            progress = static_cast<std::int16_t>(progress + edited);
            session.display.SetProgress(progress);
            if (group.stampAfter)
                run.StampPanel(group.panelCode);
        }
    } catch (const RunError &error) {
        session.errors.Report(error, run.FailurePlace());
        report.scriptFailure = error;
        log.ScriptFailed(error);
    }
    return report;
}
