#include "edits/UpdateHistory.h"

#include "datafile/CompendiumTables.h"
#include "datafile/Recordset.h"
#include "datafile/Transaction.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"
#include "foundation/Text.h"

using namespace CompendiumTables;

namespace {

// The name as the reason column keeps it: its first characters, counted as the data file
// counts them (UTF-16 units).
std::string ReasonOf(const std::string &patchName)
{
    const std::u16string units = Utf16FromUtf8(patchName);
    if (units.size() <= UpdateReasonLength)
        return patchName;
    return Utf8FromUtf16(units.substr(0, UpdateReasonLength));
}

} // namespace

HistoryResult WriteUpdateHistory(EditSession &session, const UpdateRecord &record)
{
    HistoryResult result;
    try {
        // The look at the last row and the append are one unit under the write lock, so two
        // runs at once cannot both append.
        Transaction transaction(session.File());
        std::unique_ptr<Recordset> history = session.File().OpenQuery(SelectAll(UpdatesTable));
        session.display.SetStatusText("Getting Update information....");
        const std::string reason = ReasonOf(record.patchName);
        bool append = true;
        if (!(history->Bof() && history->Eof())) {
            history->MoveLast();
            // A last row without a reason names no patch, so this one is still recorded.
            const Value lastReason = history->Field(UpdateReason);
            append = lastReason.IsNull() || lastReason.ToText() != reason;
        }
        if (append) {
            history->AddNew();
            history->SetField(UpdateDate, record.date);
            history->SetField(UpdateMinor, int{record.minor});
            history->SetField(UpdateBuild, int{record.build});
            history->SetField(UpdateReason, reason);
            history->Update();
        }
        CloseRecordset(history);
        transaction.Commit();
        result.outcome = append ? HistoryResult::Outcome::Added : HistoryResult::Outcome::Present;
    } catch (const RunError &error) {
        session.errors.Report(error, "Write to Update");
        result.outcome = HistoryResult::Outcome::Failed;
        result.failure = error;
    }
    return result;
}
