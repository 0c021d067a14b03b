/*
 * Loads every updates-table row, noting whether one names the patch and the last non-empty reason
 * after its final mention; BeginsWith tests for a prefix.
 */
#include "shell/safeguards/PatchHistory.h"

#include "datafile/CompendiumTables.h"
#include "datafile/DataFile.h"

#include <algorithm>

bool PatchHistory::BeginsWith(const PatchHistory &other) const
{
    // Sizes are compared first, so std::equal never reads past the end of rows.
    return other.rows.size() <= rows.size() && std::equal(other.rows.begin(), other.rows.end(), rows.begin());
}

PatchHistory ReadPatchHistory(DataFile &file, const std::string &patchName)
{
    using namespace CompendiumTables;
    PatchHistory history;
    std::unique_ptr<Recordset> rows = file.OpenQuery(SelectAll(UpdatesTable));
    for (; !rows->Eof(); rows->MoveNext()) {
        std::vector<Value> row;
        for (int i = 0; i < rows->FieldCount(); ++i)
            row.push_back(rows->FieldAt(i));
        history.rows.push_back(std::move(row));
        const Value reason = rows->Field(UpdateReason);
        if (reason == Value(patchName)) {
            history.namesPatch = true;
            // Naming the patch again resets laterPatch: only reasons after its last mention count.
            history.laterPatch.clear();
        } else if (history.namesPatch && !reason.IsNull() && !reason.ToText().empty()) {
            history.laterPatch = reason.ToText();
        }
    }
    rows->Close();
    return history;
}
