#pragma once

#include "edits/TaxonID.h"

#include <QString>
#include <memory>

class Recordset;
struct EditSession;

// Closes the recordset if it is open, then releases it. A failure goes to the caller.
void CloseRecordset(std::unique_ptr<Recordset> &recordset);

// Each edit reports its own failures (with its place text) and then returns LookupFailed.

// The ID of the first row of the taxa table whose TAXA is the name; NoTaxon when none.
TaxonID FindTaxon(EditSession &session, const QString &name, const QString &taxaTable);

// Gives the taxon named oldName the new name; with addDesignation, puts
// "Previously designated as <oldName>. " in front of its note. NoTaxon when no row has oldName.
TaxonID RenameTaxon(EditSession &session, const QString &oldName, const QString &newName,
                    const QString &taxaTable, bool addDesignation);

// Replaces the whole note of the note row with that ID. NoTaxon (writing nothing) for an ID
// below 0 or without a note row; never adds a row.
TaxonID ReplaceTaxonNote(EditSession &session, TaxonID id, const QString &note, const QString &notesTable);
