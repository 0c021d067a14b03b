#pragma once

#include "edits/TaxonID.h"
#include "foundation/RunError.h"

#include <memory>
#include <optional>
#include <string>

class Recordset;
struct EditSession;

// What a note edit did to the taxon's note row.
enum class NoteOutcome {
    Untouched, // the edit wrote no note (none asked for, or the taxon was not found)
    Written,   // the note row's text changed
    Unchanged, // written with the text it already held
    NoNoteRow, // the taxon has no note row
};

// What one edit primitive came to, as a value: the taxon, what it did to the note, the rows
// whose stored values it changed, and the failure it reported (if any).
struct EditResult {
    TaxonLookup taxon;                 // Failed after a failure
    NoteOutcome note = NoteOutcome::Untouched;
    int rowsChanged = 0;
    std::optional<RunError> failure;   // already reported through the session's errors
};

// Closes the recordset if it is open, then releases it. A failure goes to the caller.
void CloseRecordset(std::unique_ptr<Recordset> &recordset);

// Each edit reports its own failures (with its place text) and then yields a failed lookup.
// A failure of the engine's kind Locked is not reported but passed on: a file another program
// holds fails every later edit too, so the caller ends there.

// The first row of the taxa table whose TAXA is the name; not found when none.
EditResult FindTaxon(EditSession &session, const std::string &name, const std::string &taxaTable);

// Gives the taxon named oldName the new name; with addDesignation, puts
// "Previously designated as <oldName>. " in front of its note. Not found when no row has oldName.
EditResult RenameTaxon(EditSession &session, const std::string &oldName, const std::string &newName,
                       const std::string &taxaTable, bool addDesignation);

// Replaces the whole note of the found taxon's note row. Writes nothing for a taxon that was
// not found or whose lookup failed (taxon not found, note Untouched), nor for one without a
// note row (NoNoteRow); never adds a row. The result's taxon is the note row's.
EditResult ReplaceTaxonNote(EditSession &session, const TaxonLookup &taxon, const std::string &note,
                            const std::string &notesTable);
