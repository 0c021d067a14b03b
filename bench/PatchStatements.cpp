// Prints the statements of the patch this program applies as SQL for the sqlite3 shell: the
// yardstick the benchmark holds the program against. Every lookup is by name, as the
// program's are; what the program adds (checks, backup, reading rows back) is left out on
// purpose.
#include "datafile/CompendiumTables.h"
#include "patchengine/Likelihood.h"
#include "patchengine/PatchDefinition.h"

#include <cstdio>
#include <string>

namespace {

// Doubles each single quote inside the quotes: it's becomes 'it''s'.
std::string Quoted(const char *text)
{
    std::string quoted = "'";
    for (const char *c = text; *c != '\0'; ++c)
        quoted += *c == '\'' ? std::string("''") : std::string(1, *c);
    return quoted + "'";
}

// Always six decimals: 0.5 prints as 0.500000.
std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// One UPDATE of the row with edit.id sets the fields in the order of edit.values and then the
// likelihood column.
void PrintProbabilityEdit(const ProbabilityEdit &edit)
{
    std::string assignments;
    for (const FieldValue &value : edit.values) {
        assignments += assignments.empty() ? "" : ", ";
        assignments += std::string("\"") + value.column + "\" = ";
        switch (value.kind) {
        case ValueKind::Text:
            assignments += Quoted(value.text);
            break;
        case ValueKind::Integer16:
            // The cast truncates toward zero: 3.7 prints as 3.
            assignments += std::to_string(static_cast<int>(value.number));
            break;
        case ValueKind::Double:
            assignments += Number(value.number);
            break;
        }
    }
    // The likelihood the program computes from the same values.
    const double likelihood = LikelihoodOf(edit, [](const FieldValue &value) { return value.number; });
    // The likelihood is rounded to six decimals before Number prints six.
    std::printf("UPDATE %s SET %s, \"%s\" = %s WHERE ID = %d;\n", edit.table, assignments.c_str(),
                edit.likelihoodColumn, Number(RoundToSixDecimals(likelihood)).c_str(), edit.id);
}

// One UPDATE is printed per stamp whose code equals panelCode exactly; a code that matches no
// stamp prints nothing.
void PrintStamp(const PatchScript &script, const char *panelCode)
{
    for (const PanelStamp &stamp : script.stamps)
        if (std::string(stamp.panelCode) == panelCode)
            std::printf("UPDATE Panels SET lastupdated = %s, DBVersion = %s WHERE panelcode = %s;\n",
                        Quoted(stamp.lastUpdated).c_str(), Quoted(stamp.dbVersion).c_str(),
                        Quoted(stamp.panelCode).c_str());
}

// newNote is spliced in as it stands, either a quoted literal or an SQL expression; the notes row
// is reached through the taxon's ID.
void PrintNote(const EditStep &step, const char *name, const std::string &newNote)
{
    std::printf("UPDATE %s SET Comment = %s WHERE ID = (SELECT ID FROM %s WHERE TAXA = %s);\n",
                CompendiumTables::NotesTableOf(step.taxaTable).c_str(), newNote.c_str(), step.taxaTable,
                Quoted(name).c_str());
}

void PrintStep(const EditStep &step)
{
    std::printf("BEGIN;\n");
    // Without a new name only a SELECT is printed, which writes nothing.
    if (step.newName != nullptr)
        std::printf("UPDATE %s SET Taxa = %s WHERE TAXA = %s;\n", step.taxaTable,
                    Quoted(step.newName).c_str(), Quoted(step.name).c_str());
    else
        std::printf("SELECT ID FROM %s WHERE TAXA = %s;\n", step.taxaTable, Quoted(step.name).c_str());
    // After a rename the taxon is found by its new name, so the notes updates that follow must use
    // it.
    const char *current = step.newName != nullptr ? step.newName : step.name;
    // This prepends to the existing comment: renaming A sets Comment = 'Previously designated as
    // A. ' || Comment.
    if (step.form == StepForm::RenameWithDesignation)
        PrintNote(step, current, Quoted((std::string("Previously designated as ") + step.name + ". ").c_str()) + " || Comment");
    if (step.note != nullptr)
        PrintNote(step, current, Quoted(step.note));
    std::printf("COMMIT;\n");
}

} // namespace

// Output order is the probability edit and its stamp, then the groups, then the row in updates.
int main()
{
    const PatchDefinition &patch = ThisPatch();
    const PatchScript &script = patch.script;
    if (script.probabilityEdit != nullptr) {
        PrintProbabilityEdit(*script.probabilityEdit);
        PrintStamp(script, script.probabilityEdit->panelCode);
    }
    for (const EditGroup &group : script.groups) {
        bool presenceCheck = false;
        // Each group prints its steps in script.steps order; a step whose group matches no group
        // is never printed.
        for (const EditStep &step : script.steps)
            if (step.group == group.number) {
                PrintStep(step);
                presenceCheck = presenceCheck || step.form == StepForm::PresenceCheck;
            }
        // A presence check's panel is stamped when the taxon is absent, as in the demo file.
        if (group.stampAfter || presenceCheck)
            PrintStamp(script, group.panelCode);
    }
    // date('now') is evaluated by the sqlite3 shell when the script runs.
    std::printf("INSERT INTO updates (Date, Minor, Build, Reason) VALUES (date('now'), %d, %d, %s);\n",
                patch.version.minor, patch.version.revision, Quoted(patch.name).c_str());
    return 0;
}
