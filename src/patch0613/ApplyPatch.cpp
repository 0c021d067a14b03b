#include "patch0613/ApplyPatch.h"

#include "datafile/CompendiumTables.h"
#include "datafile/Recordset.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"
#include "patch0613/Likelihood.h"
#include "patch0613/PatchContent.h"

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

void ApplyProbabilityEdit(DataFile &file, std::unique_ptr<Recordset> &handle)
{
    handle = file.OpenQuery(QString::fromUtf8(ProbabilityEditSql));
    for (const FieldValue &value : ProbabilityEditValues)
        handle->SetField(QString::fromUtf8(value.column), handedOver(value));
    handle->SetField(QString::fromUtf8(LikelihoodColumn), roundToSixDecimals(ComputeLikelihood(*handle)));
    handle->Update();
    CloseRecordset(handle);
}

void StampPanel(DataFile &file, std::unique_ptr<Recordset> &handle, const char *panelCode)
{
    for (const PanelStamp &stamp : PanelStamps) {
        if (qstrcmp(stamp.panelCode, panelCode) != 0)
            continue;
        handle = file.OpenQuery(QString::fromUtf8(stamp.selectSql));
        handle->SetField(CompendiumTables::PanelLastUpdated, QString::fromUtf8(stamp.lastUpdated));
        handle->SetField(CompendiumTables::PanelDBVersion, QString::fromUtf8(stamp.dbVersion));
        handle->Update();
        CloseRecordset(handle);
    }
}

// One step's calls; every result lands in the script's one taxon lookup.
TaxonLookup RunEditStep(EditSession &session, const EditStep &step)
{
    const QString taxaTable = QString::fromUtf8(step.taxaTable);
    const QString name = QString::fromUtf8(step.name);
    const auto noteFor = [&](const TaxonLookup &taxon) {
        return ReplaceTaxonNote(session, taxon, QString::fromUtf8(step.note), QString::fromUtf8(step.notesTable));
    };
    switch (step.form) {
    case StepForm::RenameWithDesignation:
        return RenameTaxon(session, name, QString::fromUtf8(step.newName), taxaTable, true);
    case StepForm::RenameThenNote:
        return noteFor(RenameTaxon(session, name, QString::fromUtf8(step.newName), taxaTable, false));
    case StepForm::RenameOnly:
        return RenameTaxon(session, name, QString::fromUtf8(step.newName), taxaTable, false);
    case StepForm::NoteOnly:
        return noteFor(FindTaxon(session, name, taxaTable));
    case StepForm::PresenceCheck:
        break;
    }
    return FindTaxon(session, name, taxaTable);
}

} // namespace

void ApplyPatch(EditSession &session)
{
    session.display.SetProgress(StartProgress);
    std::unique_ptr<Recordset> handle;
    try {
        DataFile &file = session.file();
        ApplyProbabilityEdit(file, handle);
        qint16 progress = ProgressAfterProbabilityEdit;
        session.display.SetProgress(progress);
        StampPanel(file, handle, PanelStamps.front().panelCode);

        TaxonLookup taxon = TaxonLookup::notFound();
        for (const EditGroup &group : EditGroups) {
            qint16 edited = 0;
            bool presenceCheck = false;
            for (const EditStep &step : EditSteps) {
                if (step.group != group.number)
                    continue;
                taxon = RunEditStep(session, step);
                presenceCheck = step.form == StepForm::PresenceCheck;
                if (!presenceCheck)
                    ++edited;
            }
            if (presenceCheck) {
                // Only a taxon known to be absent stamps the panel; a failed lookup does not.
                if (taxon.outcome == TaxonLookup::Outcome::NotFound)
                    StampPanel(file, handle, group.panelCode);
                continue;
            }
            progress = static_cast<qint16>(progress + edited);
            session.display.SetProgress(progress);
            if (group.stampAfter)
                StampPanel(file, handle, group.panelCode);
        }
    } catch (const RunError &error) {
        // Whatever was assigned on the open row and not yet stored is dropped.
        handle.reset();
        session.errors.report(error, QStringLiteral("Patch Failed to update ORVA Quanta QD Database"));
    }
}
