#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A patch's content as constant data, read top to bottom like the patch itself: the types its
// tables are written in, and the one script that gathers them. The engine (ApplyPatch) runs
// any script and knows no taxon names, notes or dates.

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
    const char *column; // UTF-8: a column's name may begin with a letter beyond ASCII
    ValueKind kind;
    double number;      // Integer16 and Double
    const char *text;   // Text
};

// A view of one of the content's constant tables.
template <typename Item>
class Span {
public:
    constexpr Span() = default;
    template <std::size_t Count>
    constexpr Span(const std::array<Item, Count> &items) : items_(items.data()), count_(Count)
    {
    }

    constexpr const Item *begin() const { return items_; }
    constexpr const Item *end() const { return items_ + count_; }
    constexpr std::size_t size() const { return count_; }
    constexpr bool empty() const { return count_ == 0; }
    constexpr const Item &operator[](std::size_t index) const { return items_[index]; }
    constexpr const Item &front() const { return items_[0]; }

private:
    const Item *items_ = nullptr;
    std::size_t count_ = 0;
};

// The edit of one taxon's probabilities: the row it opens, the values assigned to it in order,
// and the likelihood computed from its test values, which follows them. Its panel is stamped
// right after it.
struct ProbabilityEdit {
    const char *table;
    std::int16_t id;
    Span<FieldValue> values; // the first names the taxon, by the row's name column
    std::size_t firstTestValue;
    std::size_t testValueCount;
    const char *likelihoodColumn;
    const char *panelCode;
    std::int16_t progressAfter; // the progress bar's value once it is stored
};

// Everything a patch writes, in the order it writes it: the probability edit (if any), then
// the steps group by group, with the panel stamps the groups call for.
struct PatchScript {
    const ProbabilityEdit *probabilityEdit; // nullptr: the patch has none
    Span<EditStep> steps;
    Span<EditGroup> groups;
    // One stamp per panel, found by its code; a presence check's panel only when it finds no taxon.
    Span<PanelStamp> stamps;
    std::int16_t startProgress; // the progress bar's value as the script begins
};
