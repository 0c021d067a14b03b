/*
 * Tells whether one row of a data file holds something patch 0613 writes there, reading the
 * patch's constant tables: the QD probability row, a stamped panel, or a step's new name,
 * designation or note. The checks run in that order and stop at the first match, and table names
 * match ignoring case.
 */
#include "patch0613/PatchFootprint.h"

#include "datafile/CompendiumTables.h"
#include "foundation/Text.h"
#include "patch0613/PatchContent.h"

#include <cstring>

namespace {

// The front the designation steps put on a taxon's note.
constexpr const char *Designation = "Previously designated as ";
constexpr const char *PanelCode = "panelcode";
constexpr const char *PanelsTable = "Panels";

// A missing column and a null cell both read as an empty string.
std::string TextIn(const TableSchema &table, const Row &row, const std::string &column)
{
    const int index = table.IndexOf(column);
    return index < 0 || row[static_cast<std::size_t>(index)].IsNull() ? std::string()
                                                                      : row[static_cast<std::size_t>(index)].ToText();
}

bool IsProbabilityEditRow(const TableSchema &table, const Row &row)
{
    using namespace Patch0613;
    return EqualsIgnoringCase(table.name, "QDBASE") && TextIn(table, row, "TAXA") == ProbabilityEditValues[0].text;
}

bool IsStampedPanel(const TableSchema &table, const Row &row)
{
    if (!EqualsIgnoringCase(table.name, PanelsTable))
        return false;
    const std::string code = TextIn(table, row, PanelCode);
    for (const Patch0613::PanelStamp &stamp : Patch0613::PanelStamps) {
        if (code == stamp.panelCode)
            return true;
    }
    return false;
}

bool HoldsStepWrite(const TableSchema &table, const Row &row, const Patch0613::EditStep &step)
{
    using namespace CompendiumTables;
    // A rename's row in its taxa table is judged by the new name alone.
    if (step.newName && EqualsIgnoringCase(table.name, step.taxaTable))
        return TextIn(table, row, TaxonNameAssigned) == step.newName;
    // Any note there that opens with the designation counts, whichever taxon it belongs to.
    if (step.form == Patch0613::StepForm::RenameWithDesignation
        && EqualsIgnoringCase(table.name, NotesTableOf(step.taxaTable)))
        return StartsWith(TextIn(table, row, NoteComment), Designation);
    // A step without a note (nullptr) never matches here.
    return step.note && EqualsIgnoringCase(table.name, step.notesTable) && TextIn(table, row, NoteComment) == step.note;
}

} // namespace

bool HoldsWhatThePatchWrites(const TableSchema &table, const Row &row)
{
    if (IsProbabilityEditRow(table, row) || IsStampedPanel(table, row))
        return true;
    for (const Patch0613::EditStep &step : Patch0613::EditSteps) {
        if (HoldsStepWrite(table, row, step))
            return true;
    }
    return false;
}
