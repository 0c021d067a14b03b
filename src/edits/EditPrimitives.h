#pragma once

#include "edits/TaxonID.h"

#include <QString>
#include <memory>

class Recordset;
struct EditSession;

// Closes the recordset if it is open, then releases it. A failure goes to the caller.
void CloseRecordset(std::unique_ptr<Recordset> &recordset);

// Each edit reports its own failures (with its place text) and then yields a failed lookup.

// The first row of the taxa table whose TAXA is the name; not found when none.
TaxonLookup FindTaxon(EditSession &session, const QString &name, const QString &taxaTable);

// Gives the taxon named oldName the new name; with addDesignation, puts
// "Previously designated as <oldName>. " in front of its note. Not found when no row has oldName.
TaxonLookup RenameTaxon(EditSession &session, const QString &oldName, const QString &newName,
                        const QString &taxaTable, bool addDesignation);

// Replaces the whole note of the found taxon's note row. Writes nothing, and yields not found,
// for a taxon that was not found or whose lookup failed, or one without a note row; never adds
// a row.
TaxonLookup ReplaceTaxonNote(EditSession &session, const TaxonLookup &taxon, const QString &note,
                             const QString &notesTable);
