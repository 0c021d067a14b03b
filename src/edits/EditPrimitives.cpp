#include "edits/EditPrimitives.h"

#include "datafile/CompendiumTables.h"
#include "datafile/Recordset.h"
#include "edits/EditSession.h"

using namespace CompendiumTables;

namespace {

// The failure trap every edit shares: report with the edit's place text, then give up.
template <typename Body>
TaxonLookup trapped(EditSession &session, const QString &place, Body body)
{
    try {
        return body();
    } catch (const RunError &error) {
        // A file another program holds fails every later edit too: that ends the script,
        // which reports it once.
        if (error.number() == ErrNo::Locked)
            throw;
        session.errors.report(error, place);
        return TaxonLookup::failed();
    }
}

// Sets the note of the note row with that ID to what compose makes of the present one.
// The note row found, or not found when the taxon has no note row.
template <typename Compose>
TaxonLookup rewriteNote(EditSession &session, const QString &notesTable, TaxonID id, Compose compose)
{
    auto notes = session.file().OpenQuery(selectById(notesTable, id));
    if (notes->Eof())
        return TaxonLookup::notFound();
    const TaxonID found = toTaxonID(notes->Field(Id));
    notes->SetField(NoteComment, compose(notes->Field(NoteComment)));
    notes->Update();
    notes->Close();
    return TaxonLookup::found(found);
}

} // namespace

void CloseRecordset(std::unique_ptr<Recordset> &recordset)
{
    if (recordset && recordset->State() == Recordset::StateOpen)
        recordset->Close();
    recordset.reset();
}

TaxonLookup FindTaxon(EditSession &session, const QString &name, const QString &taxaTable)
{
    return trapped(session, QStringLiteral("Error finding taxon ") + name, [&] {
        TaxonLookup taxon = TaxonLookup::notFound();
        auto taxa = session.file().OpenQuery(selectByName(taxaTable, name));
        if (!taxa->Eof()) {
            taxon = TaxonLookup::found(toTaxonID(taxa->Field(Id)));
            taxa->Close();
        }
        return taxon;
    });
}

TaxonLookup RenameTaxon(EditSession &session, const QString &oldName, const QString &newName,
                        const QString &taxaTable, bool addDesignation)
{
    const QString place = QStringLiteral("Error changing taxon ") + oldName + QStringLiteral(" to ") + newName;
    return trapped(session, place, [&] {
        TaxonLookup taxon = TaxonLookup::notFound();
        auto taxa = session.file().OpenQuery(selectByName(taxaTable, oldName));
        if (!taxa->Eof()) {
            taxon = TaxonLookup::found(toTaxonID(taxa->Field(Id)));
            taxa->SetField(TaxonNameAssigned, newName);
            taxa->Update();
            taxa->Close();
        }
        // The new name is stored before the note is touched, so a failure below keeps it.
        if (addDesignation && taxon.isFound()) {
            rewriteNote(session, notesTableOf(taxaTable), taxon.id, [&](const QVariant &present) {
                // An empty (Null) note still gets the sentence rather than losing it.
                return QStringLiteral("Previously designated as ") + oldName + QStringLiteral(". ") + present.toString();
            });
        }
        return taxon;
    });
}

TaxonLookup ReplaceTaxonNote(EditSession &session, const TaxonLookup &taxon, const QString &note,
                             const QString &notesTable)
{
    // A note goes only to the taxon its step names: never after a missing or failed lookup.
    if (!taxon.isFound())
        return TaxonLookup::notFound();
    return trapped(session, QStringLiteral("Error changing taxon note to ") + note, [&] {
        return rewriteNote(session, notesTable, taxon.id, [&](const QVariant &) { return note; });
    });
}
