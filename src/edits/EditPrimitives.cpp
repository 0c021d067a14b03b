#include "edits/EditPrimitives.h"

#include "datafile/CompendiumTables.h"
#include "datafile/EngineError.h"
#include "datafile/Recordset.h"
#include "edits/EditSession.h"

using namespace CompendiumTables;

namespace {

// A file another program holds fails every later edit too: that ends the script, which
// reports it once.
bool EndsTheScript(const RunError &error)
{
    const auto *engineError = dynamic_cast<const EngineError *>(&error);
    return engineError != nullptr && engineError->Kind() == FailureKind::Locked;
}

// The failure trap every edit shares: report with the edit's place text, then give up. What
// the body already stored stays counted in the result it was building.
template <typename Body>
EditResult Trapped(EditSession &session, const std::string &place, Body body)
{
    EditResult result;
    try {
        body(result);
    } catch (const RunError &error) {
        if (EndsTheScript(error))
            throw;
        session.errors.Report(error, place);
        result.taxon = TaxonLookup::Failed();
        result.failure = error;
    }
    return result;
}

// Sets the note of the note row with that ID to what compose makes of the present one, and
// puts what the write did into the result. The note row found, or not found when the taxon
// has no note row.
template <typename Compose>
TaxonLookup RewriteNote(EditSession &session, const std::string &notesTable, TaxonID id, EditResult &result,
                        Compose compose)
{
    auto notes = session.File().OpenQuery(SelectById(notesTable, id));
    if (notes->Eof()) {
        result.note = NoteOutcome::NoNoteRow;
        return TaxonLookup::NotFound();
    }
    const TaxonID found = ToTaxonID(notes->Field(Id));
    notes->SetField(NoteComment, compose(notes->Field(NoteComment)));
    const bool changed = notes->Update();
    result.rowsChanged += changed ? 1 : 0;
    result.note = changed ? NoteOutcome::Written : NoteOutcome::Unchanged;
    notes->Close();
    return TaxonLookup::Found(found);
}

} // namespace

void CloseRecordset(std::unique_ptr<Recordset> &recordset)
{
    if (recordset && recordset->State() == Recordset::StateOpen)
        recordset->Close();
    recordset.reset();
}

EditResult FindTaxon(EditSession &session, const std::string &name, const std::string &taxaTable)
{
    return Trapped(session, "Error finding taxon " + name, [&](EditResult &result) {
        auto taxa = session.File().OpenQuery(SelectByName(taxaTable, name));
        if (!taxa->Eof()) {
            result.taxon = TaxonLookup::Found(ToTaxonID(taxa->Field(Id)));
            taxa->Close();
        }
    });
}

EditResult RenameTaxon(EditSession &session, const std::string &oldName, const std::string &newName,
                       const std::string &taxaTable, bool addDesignation)
{
    const std::string place = "Error changing taxon " + oldName + " to " + newName;
    return Trapped(session, place, [&](EditResult &result) {
        auto taxa = session.File().OpenQuery(SelectByName(taxaTable, oldName));
        if (taxa->Eof())
            return;
        const TaxonID id = ToTaxonID(taxa->Field(Id));
        taxa->SetField(TaxonNameAssigned, newName);
        result.rowsChanged += taxa->Update() ? 1 : 0;
        taxa->Close();
        result.taxon = TaxonLookup::Found(id);
        // The new name is stored before the note is touched, so a failure below keeps it.
        if (addDesignation) {
            RewriteNote(session, NotesTableOf(taxaTable), id, result, [&](const Value &present) {
                // An empty (Null) note still gets the sentence rather than losing it.
                return "Previously designated as " + oldName + ". " + present.ToText();
            });
        }
    });
}

EditResult ReplaceTaxonNote(EditSession &session, const TaxonLookup &taxon, const std::string &note,
                            const std::string &notesTable)
{
    // A note goes only to the taxon its step names: never after a missing or failed lookup.
    if (!taxon.IsFound())
        return EditResult{};
    return Trapped(session, "Error changing taxon note to " + note, [&](EditResult &result) {
        result.taxon = RewriteNote(session, notesTable, taxon.id, result, [&](const Value &) { return note; });
    });
}
