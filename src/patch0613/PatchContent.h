#pragma once

#include <array>
#include <cstdint>

// What patch 0613 changes, as constant data: read top to bottom like the patch itself.
// The code that runs it (ApplyPatch) knows no taxon names, notes or dates.
namespace Patch0613 {

enum class StepForm {
    RenameWithDesignation, // rename; "Previously designated as <old>. " goes in front of the note
    RenameThenNote,        // rename, then replace the note with the step's text
    RenameOnly,            // rename, note untouched
    NoteOnly,              // look the taxon up by name, then replace its note
    PresenceCheck,         // look the taxon up; the result decides a panel stamp
};

struct EditStep {
    int number;
    int group;
    StepForm form;
    const char *taxaTable;
    const char *name;       // the old name of a rename, the looked-up name otherwise
    const char *newName;    // renames only, else nullptr
    const char *notesTable; // steps with a note only, else nullptr
    const char *note;       // steps with a note only, else nullptr (UTF-8)
};

struct EditGroup {
    int number;
    const char *panelCode;
    bool stampAfter; // stamp the group's panel after its steps (rename phase only)
};

// The panel's row in Panels is found by its code.
struct PanelStamp {
    const char *panelCode;
    const char *lastUpdated;
    const char *dbVersion;
};

enum class ValueKind { Text, Integer16, Double };

struct FieldValue {
    const char *column; // UTF-8: two QD columns begin with U+00E0 and U+00E1
    ValueKind kind;
    double number;      // Integer16 and Double
    const char *text;   // Text
};

extern const std::array<EditStep, 56> EditSteps;
extern const std::array<EditGroup, 17> EditGroups;

// One stamp per panel, found by its code; V's only when the presence check finds no taxon.
extern const std::array<PanelStamp, 10> PanelStamps;

// The QD probability edit: the row it opens and the values assigned to it, in order.
// MLF follows them, computed from the row.
inline constexpr const char *ProbabilityEditTable = "QDBASE";
inline constexpr std::int16_t ProbabilityEditId = 62;
extern const std::array<FieldValue, 20> ProbabilityEditValues;
// The likelihood multiplies the 18 tests among them, ADH to OXI, in this order.
inline constexpr std::size_t FirstTestValue = 1;
inline constexpr std::size_t TestValueCount = 18;
inline constexpr const char *LikelihoodColumn = "MLF";

} // namespace Patch0613
