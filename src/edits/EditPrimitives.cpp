#include "edits/EditPrimitives.h"

#include "datafile/CompendiumTables.h"
#include "datafile/Recordset.h"
#include "edits/EditSession.h"

using namespace CompendiumTables;

namespace {

// The failure trap every edit shares: report with the edit's place text, then give up.
template <typename Body>
TaxonID trapped(EditSession &session, const QString &place, Body body)
{
    try {
        return body();
    } catch (const RunError &error) {
        session.errors.report(error, place);
        return LookupFailed;
    }
}

// Sets the note of the note row with that ID to what compose makes of the present one.
// The ID read back from the row, or NoTaxon when the taxon has no note row.
template <typename Compose>
TaxonID rewriteNote(EditSession &session, const QString &notesTable, TaxonID id, Compose compose)
{
    auto notes = session.file().OpenQuery(selectById(notesTable, id));
    if (notes->Eof())
        return NoTaxon;
    const TaxonID found = toTaxonID(notes->Field(Id));
    notes->SetField(NoteComment, compose(notes->Field(NoteComment)));
    notes->Update();
    notes->Close();
    return found;
}

} // namespace

void CloseRecordset(std::unique_ptr<Recordset> &recordset)
{
    if (recordset && recordset->State() == Recordset::StateOpen)
        recordset->Close();
    recordset.reset();
}

TaxonID FindTaxon(EditSession &session, const QString &name, const QString &taxaTable)
{
    return trapped(session, QStringLiteral("Error finding taxon ") + name, [&] {
        TaxonID id = NoTaxon;
        auto taxa = session.file().OpenQuery(selectByName(taxaTable, name));
        if (!taxa->Eof()) {
            id = toTaxonID(taxa->Field(Id));
            taxa->Close();
        }
        return id;
    });
}

TaxonID RenameTaxon(EditSession &session, const QString &oldName, const QString &newName,
                    const QString &taxaTable, bool addDesignation)
{
    const QString place = QStringLiteral("Error changing taxon ") + oldName + QStringLiteral(" to ") + newName;
    return trapped(session, place, [&] {
        TaxonID id = NoTaxon;
        auto taxa = session.file().OpenQuery(selectByName(taxaTable, oldName));
        if (!taxa->Eof()) {
            id = toTaxonID(taxa->Field(Id));
            taxa->SetField(TaxonNameAssigned, newName);
            taxa->Update();
            taxa->Close();
        }
        // The new name is stored before the note is touched, so a failure below keeps it.
        if (addDesignation && id > NoTaxon) {
            rewriteNote(session, notesTableOf(taxaTable), id, [&](const QVariant &present) {
                // An empty (Null) note still gets the sentence rather than losing it.
                return QStringLiteral("Previously designated as ") + oldName + QStringLiteral(". ") + present.toString();
            });
        }
        return id;
    });
}

TaxonID ReplaceTaxonNote(EditSession &session, TaxonID id, const QString &note, const QString &notesTable)
{
    if (id <= NoTaxon)
        return NoTaxon;
    return trapped(session, QStringLiteral("Error changing taxon note to ") + note, [&] {
        return rewriteNote(session, notesTable, id, [&](const QVariant &) { return note; });
    });
}
