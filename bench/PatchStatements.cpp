// Prints the patch's own statements as SQL for the sqlite3 shell: the yardstick the benchmark
// holds the program against. Every lookup is by name, as the program's are; what the program
// adds (checks, backup, reading rows back) is left out on purpose.
#include "patch0613/PatchContent.h"

#include <cstdio>
#include <string>

using namespace Patch0613;

namespace {

std::string Quoted(const char *text)
{
    std::string quoted = "'";
    for (const char *c = text; *c != '\0'; ++c)
        quoted += *c == '\'' ? std::string("''") : std::string(1, *c);
    return quoted + "'";
}

std::string NotesTableOf(const std::string &taxaTable)
{
    return taxaTable.substr(0, taxaTable.size() - 4) + "INFO";
}

void PrintProbabilityEdit()
{
    std::string assignments;
    for (const FieldValue &value : ProbabilityEditValues) {
        assignments += assignments.empty() ? "" : ", ";
        assignments += std::string("\"") + value.column + "\" = ";
        switch (value.kind) {
        case ValueKind::Text:
            assignments += Quoted(value.text);
            break;
        case ValueKind::Integer16:
            assignments += std::to_string(static_cast<int>(value.number));
            break;
        case ValueKind::Double:
            assignments += std::to_string(value.number);
            break;
        }
    }
    // The likelihood the program computes from the same values.
    std::printf("UPDATE QDBASE SET %s, MLF = 0.282907 WHERE ID = 62;\n", assignments.c_str());
}

void PrintStamp(const char *panelCode)
{
    for (const PanelStamp &stamp : PanelStamps)
        if (std::string(stamp.panelCode) == panelCode)
            std::printf("UPDATE Panels SET lastupdated = %s, DBVersion = %s WHERE panelcode = %s;\n",
                        Quoted(stamp.lastUpdated).c_str(), Quoted(stamp.dbVersion).c_str(),
                        Quoted(stamp.panelCode).c_str());
}

void PrintNote(const EditStep &step, const char *name, const std::string &newNote)
{
    std::printf("UPDATE %s SET Comment = %s WHERE ID = (SELECT ID FROM %s WHERE TAXA = %s);\n",
                NotesTableOf(step.taxaTable).c_str(), newNote.c_str(), step.taxaTable, Quoted(name).c_str());
}

void PrintStep(const EditStep &step)
{
    std::printf("BEGIN;\n");
    if (step.newName != nullptr)
        std::printf("UPDATE %s SET Taxa = %s WHERE TAXA = %s;\n", step.taxaTable,
                    Quoted(step.newName).c_str(), Quoted(step.name).c_str());
    else
        std::printf("SELECT ID FROM %s WHERE TAXA = %s;\n", step.taxaTable, Quoted(step.name).c_str());
    const char *current = step.newName != nullptr ? step.newName : step.name;
    if (step.form == StepForm::RenameWithDesignation)
        PrintNote(step, current, Quoted((std::string("Previously designated as ") + step.name + ". ").c_str()) + " || Comment");
    if (step.note != nullptr)
        PrintNote(step, current, Quoted(step.note));
    std::printf("COMMIT;\n");
}

} // namespace

int main()
{
    PrintProbabilityEdit();
    PrintStamp(PanelStamps.front().panelCode);
    for (const EditGroup &group : EditGroups) {
        for (const EditStep &step : EditSteps)
            if (step.group == group.number)
                PrintStep(step);
        if (group.stampAfter)
            PrintStamp(group.panelCode);
    }
    PrintStamp("V");
    std::printf("INSERT INTO updates (Date, Minor, Build, Reason) VALUES (date('now'), 0, 771, 'Patch 0613');\n");
    return 0;
}
