/*
 * Tells whether one row of a data file holds something a patch script writes there: the
 * probability edit's row, a stamped panel, or a step's new name, designation or note. Every table,
 * column and text it compares comes from the script passed in. The checks stop at the first match,
 * and table names match ignoring case.
 */
#include "patchengine/PatchFootprint.h"

#include "datafile/CompendiumTables.h"
#include "foundation/Text.h"
#include "patchengine/PatchScript.h"

namespace {

// The front the designation steps put on a taxon's note.
constexpr const char *Designation = "Previously designated as ";
constexpr const char *PanelCode = "panelcode";
constexpr const char *PanelsTable = "Panels";

// A missing column (IndexOf below zero) and a null cell both read as an empty string.
std::string TextIn(const TableSchema &table, const Row &row, const std::string &column)
{
    const int index = table.IndexOf(column);
    return index < 0 || row[static_cast<std::size_t>(index)].IsNull() ? std::string()
                                                                      : row[static_cast<std::size_t>(index)].ToText();
}

// The edit's row, known by the taxon's name its first value writes.
bool IsProbabilityEditRow(const ProbabilityEdit *edit, const TableSchema &table, const Row &row)
{
    // A script without a probability edit has no such row.
    if (edit == nullptr || !EqualsIgnoringCase(table.name, edit->table))
        return false;
    // The first value names the taxon, so its column and text pick out the row, not the edit's id.
    const FieldValue &name = edit->values.front();
    return TextIn(table, row, name.column) == name.text;
}

bool IsStampedPanel(const Span<PanelStamp> &stamps, const TableSchema &table, const Row &row)
{
    if (!EqualsIgnoringCase(table.name, PanelsTable))
        return false;
    const std::string code = TextIn(table, row, PanelCode);
    for (const PanelStamp &stamp : stamps) {
        if (code == stamp.panelCode)
            return true;
    }
    return false;
}

bool HoldsStepWrite(const TableSchema &table, const Row &row, const EditStep &step)
{
    using namespace CompendiumTables;
    // A rename's row in its taxa table is judged by its new name alone, and the early return skips
    // the note tests for that table.
    if (step.newName && EqualsIgnoringCase(table.name, step.taxaTable))
        return TextIn(table, row, TaxonNameAssigned) == step.newName;
    if (step.form == StepForm::RenameWithDesignation
        && EqualsIgnoringCase(table.name, NotesTableOf(step.taxaTable)))
        return StartsWith(TextIn(table, row, NoteComment), Designation);
    return step.note && EqualsIgnoringCase(table.name, step.notesTable) && TextIn(table, row, NoteComment) == step.note;
}

} // namespace

bool HoldsWhatThePatchWrites(const PatchScript &script, const TableSchema &table, const Row &row)
{
    if (IsProbabilityEditRow(script.probabilityEdit, table, row) || IsStampedPanel(script.stamps, table, row))
        return true;
    for (const EditStep &step : script.steps) {
        if (HoldsStepWrite(table, row, step))
            return true;
    }
    return false;
}
