#include "patchengine/ApplyPatch.h"

#include "datafile/CompendiumTables.h"
#include "datafile/Recordset.h"
#include "datafile/Transaction.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"
#include "patchengine/Likelihood.h"
#include "patchengine/PatchLog.h"
#include "patchengine/PatchScript.h"

#include <cstring>

namespace {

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

// The panel the script works on first: the probability edit's, or the first group's.
const char *FirstPanel(const PatchScript &script)
{
    if (script.probabilityEdit != nullptr)
        return script.probabilityEdit->panelCode;
    return script.groups.empty() ? "" : script.groups.front().panelCode;
}

// The script as it runs: the data file, where outcomes are told, and the report they go into.
class ScriptRun {
public:
    ScriptRun(EditSession &session, PatchLog &log, const PatchScript &script, PatchReport &report)
        : session_(session), log_(log), script_(script), report_(report), panel_(FirstPanel(script))
    {
    }

    void ApplyProbabilityEdit(const ProbabilityEdit &edit);
    void StampPanel(const char *panelCode);
    StepOutcome RunWholeEditStep(const EditStep &step);
    // Where a failure of the script's own work is told: the panel it was working on.
    std::string FailurePlace() const { return std::string("Patch Failed to update ORVA Quanta ") + panel_ + " Database"; }
    void WorkOn(const char *panelCode) { panel_ = panelCode; }

private:
    void RunEditStep(StepOutcome &outcome);

    EditSession &session_;
    PatchLog &log_;
    const PatchScript &script_;
    PatchReport &report_;
    const char *panel_;
};

void ScriptRun::ApplyProbabilityEdit(const ProbabilityEdit &edit)
{
    // Whatever is assigned on the row and not yet stored is dropped when a failure ends it.
    auto row = session_.File().OpenQuery(ProbabilityEditQuery(edit));
    for (const FieldValue &value : edit.values)
        row->SetField(value.column, HandedOver(value));
    row->SetField(edit.likelihoodColumn, RoundToSixDecimals(ComputeLikelihood(*row, edit)));
    const bool changed = row->Update();
    CloseRecordset(row);
    report_.probabilitiesChanged = changed;
    log_.ProbabilitiesStored(changed);
}

void ScriptRun::StampPanel(const char *panelCode)
{
    for (const PanelStamp &stamp : script_.stamps) {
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

Query ProbabilityEditQuery(const ProbabilityEdit &edit)
{
    return CompendiumTables::SelectById(edit.table, edit.id);
}

PatchReport ApplyPatch(EditSession &session, PatchLog &log, const PatchScript &script)
{
    PatchReport report;
    ScriptRun run(session, log, script, report);
    std::int16_t progress = script.startProgress;
    session.display.SetProgress(progress);
    try {
        if (script.probabilityEdit != nullptr) {
            run.ApplyProbabilityEdit(*script.probabilityEdit);
            progress = script.probabilityEdit->progressAfter;
            session.display.SetProgress(progress);
            run.StampPanel(script.probabilityEdit->panelCode);
        }

        for (const EditGroup &group : script.groups) {
            std::int16_t edited = 0;
            bool presenceCheck = false;
            bool absent = false;
            for (const EditStep &step : script.steps) {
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
