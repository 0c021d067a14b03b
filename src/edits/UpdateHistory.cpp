#include "edits/UpdateHistory.h"

#include "datafile/CompendiumTables.h"
#include "datafile/Recordset.h"
#include "datafile/Transaction.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"

using namespace CompendiumTables;

void WriteUpdateHistory(EditSession &session, const UpdateRecord &record)
{
    try {
        // The look at the last row and the append are one unit under the write lock, so two
        // runs at once cannot both append.
        Transaction transaction(session.file());
        std::unique_ptr<Recordset> history = session.file().OpenQuery(selectAll(UpdatesTable));
        session.display.SetStatusText(QStringLiteral("Getting Update information...."));
        const QString reason = record.patchName.left(UpdateReasonLength);
        bool append = true;
        if (!(history->Bof() && history->Eof())) {
            history->MoveLast();
            // A last row without a reason names no patch, so this one is still recorded.
            const QVariant lastReason = history->Field(UpdateReason);
            append = lastReason.isNull() || lastReason.toString() != reason;
        }
        if (append) {
            history->AddNew();
            history->SetField(UpdateDate, record.date);
            history->SetField(UpdateMinor, record.minor);
            history->SetField(UpdateBuild, record.build);
            history->SetField(UpdateReason, reason);
            history->Update();
        }
        CloseRecordset(history);
        transaction.commit();
    } catch (const RunError &error) {
        session.errors.report(error, QStringLiteral("Write to Update"));
    }
}
