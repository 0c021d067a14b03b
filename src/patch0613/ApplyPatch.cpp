#include "patch0613/ApplyPatch.h"

#include "datafile/ChangeCount.h"
#include "datafile/CompendiumTables.h"
#include "datafile/Recordset.h"
#include "datafile/Transaction.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"
#include "patch0613/Likelihood.h"
#include "patch0613/PatchContent.h"
#include "patch0613/PatchLog.h"

#include <QString>

using namespace Patch0613;

namespace {

constexpr qint16 StartProgress = 10;
constexpr qint16 ProgressAfterProbabilityEdit = 25;

QVariant handedOver(const FieldValue &value)
{
    switch (value.kind) {
    case ValueKind::Text:
        return QString::fromUtf8(value.text);
    case ValueKind::Integer16:
        return QVariant::fromValue(static_cast<qint16>(value.number));
    case ValueKind::Double:
        break;
    }
    return value.number;
}

void ApplyProbabilityEdit(DataFile &file, std::unique_ptr<Recordset> &handle, PatchLog &log)
{
    const ChangeCount changes(file);
    handle = file.OpenQuery(QString::fromUtf8(ProbabilityEditSql));
    for (const FieldValue &value : ProbabilityEditValues)
        handle->SetField(QString::fromUtf8(value.column), handedOver(value));
    handle->SetField(QString::fromUtf8(LikelihoodColumn), roundToSixDecimals(ComputeLikelihood(*handle)));
    handle->Update();
    CloseRecordset(handle);
    log.probabilitiesStored(changes.counted() > 0);
}

void StampPanel(DataFile &file, std::unique_ptr<Recordset> &handle, const char *panelCode, PatchLog &log)
{
    for (const PanelStamp &stamp : PanelStamps) {
        if (qstrcmp(stamp.panelCode, panelCode) != 0)
            continue;
        const ChangeCount changes(file);
        handle = file.OpenQuery(QString::fromUtf8(stamp.selectSql));
        handle->SetField(CompendiumTables::PanelLastUpdated, QString::fromUtf8(stamp.lastUpdated));
        handle->SetField(CompendiumTables::PanelDBVersion, QString::fromUtf8(stamp.dbVersion));
        handle->Update();
        CloseRecordset(handle);
        log.panelStamped(stamp, changes.counted() > 0);
    }
}

// One step's calls; every result lands in the script's one taxon lookup. Each call is logged
// with what it changed; a failed call ends the step's records.
TaxonLookup RunEditStep(EditSession &stepSession, const FailureCapture &failure, const EditStep &step, PatchLog &log)
{
    const DataFile &file = stepSession.file();
    const QString taxaTable = QString::fromUtf8(step.taxaTable);
    const QString name = QString::fromUtf8(step.name);

    const ChangeCount lookupChanges(file);
    const TaxonLookup taxon = step.newName
        ? RenameTaxon(stepSession, name, QString::fromUtf8(step.newName), taxaTable,
                      step.form == StepForm::RenameWithDesignation)
        : FindTaxon(stepSession, name, taxaTable);
    switch (taxon.outcome) {
    case TaxonLookup::Outcome::Failed:
        log.stepFailed(step, *failure.first());
        break;
    case TaxonLookup::Outcome::NotFound:
        log.taxonNotFound(step);
        break;
    case TaxonLookup::Outcome::Found:
        log.taxonFound(step, taxon.id);
        // The designation is the rename's second row: the taxon's note.
        if (step.form == StepForm::RenameWithDesignation) {
            if (lookupChanges.counted() > 1)
                log.noteStored(step, taxon.id, true);
            else
                log.noteNotFound(step, taxon.id);
        }
        break;
    }
    if (step.note == nullptr)
        return taxon;

    const ChangeCount noteChanges(file);
    const TaxonLookup note = ReplaceTaxonNote(stepSession, taxon, QString::fromUtf8(step.note),
                                              QString::fromUtf8(step.notesTable));
    if (note.outcome == TaxonLookup::Outcome::Failed)
        log.stepFailed(step, *failure.first());
    else if (note.isFound())
        log.noteStored(step, note.id, noteChanges.counted() > 0);
    else if (taxon.isFound())
        log.noteNotFound(step, taxon.id);
    return note;
}

// A step's writes are stored together or not at all: when one of its calls fails, what the
// calls before it wrote is undone. Beginning and storing the step are the script's own work,
// so a file another program holds ends the script there, after one report.
TaxonLookup RunWholeEditStep(EditSession &session, const EditStep &step, PatchLog &log)
{
    Transaction transaction(session.file());
    FailureCapture failure(session.errors);
    EditSession stepSession{session.dataFile, failure, session.display};
    const TaxonLookup result = RunEditStep(stepSession, failure, step, log);
    if (failure.first())
        log.stepUndone(step);
    else
        transaction.commit();
    return result;
}

} // namespace

void ApplyPatch(EditSession &session, PatchLog &log)
{
    session.display.SetProgress(StartProgress);
    std::unique_ptr<Recordset> handle;
    try {
        DataFile &file = session.file();
        ApplyProbabilityEdit(file, handle, log);
        qint16 progress = ProgressAfterProbabilityEdit;
        session.display.SetProgress(progress);
        StampPanel(file, handle, PanelStamps.front().panelCode, log);

        TaxonLookup taxon = TaxonLookup::notFound();
        for (const EditGroup &group : EditGroups) {
            qint16 edited = 0;
            bool presenceCheck = false;
            for (const EditStep &step : EditSteps) {
                if (step.group != group.number)
                    continue;
                taxon = RunWholeEditStep(session, step, log);
                presenceCheck = step.form == StepForm::PresenceCheck;
                if (!presenceCheck)
                    ++edited;
            }
            if (presenceCheck) {
                // Only a taxon known to be absent stamps the panel; a failed lookup does not.
                if (taxon.outcome == TaxonLookup::Outcome::NotFound)
                    StampPanel(file, handle, group.panelCode, log);
                continue;
            }
            progress = static_cast<qint16>(progress + edited);
            session.display.SetProgress(progress);
            if (group.stampAfter)
                StampPanel(file, handle, group.panelCode, log);
        }
    } catch (const RunError &error) {
        // Whatever was assigned on the open row and not yet stored is dropped.
        handle.reset();
        session.errors.report(error, QStringLiteral("Patch Failed to update ORVA Quanta QD Database"));
        log.scriptFailed(error);
    }
}
