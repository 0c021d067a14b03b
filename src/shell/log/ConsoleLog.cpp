/*
 * Turns each event of a run into one log record, a fixed word followed by its text, and hands it
 * to WriteRecord for both the console stream and the log file. Values that may hold blanks go
 * through RecordValue, so each record stays on one line. Step records add the step number and
 * panel. StepDone picks its words from the taxon lookup's outcome, then adds note records and an
 * undone record. Result ends the run: it writes the result record to the file, folds any log-write
 * failure into it, shows it on the console and returns the exit status.
 */
#include "shell/log/ConsoleLog.h"

#include "patchengine/ApplyPatch.h"
#include "patchengine/PatchDefinition.h"
#include "shell/console/ConsoleOutput.h"
#include "shell/log/LogFile.h"
#include "shell/log/RecordValue.h"
#include "shell/log/ResultRecord.h"
#include "shell/log/RunOutcome.h"

namespace {

std::string ChangeWord(bool changed)
{
    return changed ? "changed" : "unchanged";
}

std::string FailureText(const RunError &error)
{
    // The number stands bare and the description follows the record rule, e.g. number 3 with "no
    // such table" gives: failed Error 3 "no such table".
    return "failed Error " + std::to_string(error.Number()) + " " + RecordValue(error.Description());
}

std::string IdText(TaxonID id)
{
    // e.g. id 42 gives "id 42".
    return "id " + std::to_string(id);
}

} // namespace

ConsoleLog::ConsoleLog(std::FILE *out, LogFile *file) : out_(out), file_(file)
{
}

void ConsoleLog::Record(const std::string &word, const std::string &text)
{
    // One blank joins word and text, e.g. Record("backup", "none x") writes "backup none x".
    WriteRecord(out_, file_, word + " " + text);
}

void ConsoleLog::StepRecord(const EditStep &step, const std::string &text)
{
    // e.g. step 4 gives "step 4 <panel from PanelOf> <text>".
    Record("step", std::to_string(step.number) + " " + PanelOf(step) + " " + text);
}

void ConsoleLog::ProbabilitiesStored(bool changed)
{
    // Dereferences the script's probabilityEdit, so it expects the patch to have one.
    Record("probabilities", ChangeWord(changed) + " " + RecordValue(ProbabilityEditQuery(*ThisPatch().script.probabilityEdit).Text()));
}

void ConsoleLog::PanelStamped(const StampOutcome &stamp)
{
    // The panel code is written as it stands; the update time and the database version follow the
    // record rule.
    Record("stamp", std::string(stamp.stamp->panelCode) + " " + ChangeWord(stamp.changed) + " "
                        + RecordValue(stamp.stamp->lastUpdated) + " " + RecordValue(stamp.stamp->dbVersion));
}

void ConsoleLog::NoteRecord(const EditStep &step, const EditResult &result, TaxonID taxon)
{
    // A failed lookup leaves the note outcome unreported; it writes a failure record only when a
    // failure was given.
    if (result.taxon.outcome == TaxonLookup::Outcome::Failed) {
        if (result.failure)
            StepRecord(step, FailureText(*result.failure));
        return;
    }
    switch (result.note) {
    case NoteOutcome::Untouched:
        break;
    case NoteOutcome::Written:
        // The result's own taxon id is used when it found one; otherwise the id the caller passed.
        StepRecord(step, "note-written " + IdText(result.taxon.IsFound() ? result.taxon.id : taxon));
        break;
    case NoteOutcome::Unchanged:
        StepRecord(step, "note-unchanged " + IdText(result.taxon.IsFound() ? result.taxon.id : taxon));
        break;
    case NoteOutcome::NoNoteRow:
        // A missing note row is always named by the caller's id.
        StepRecord(step, "note-not-found " + IdText(taxon));
        break;
    }
}

void ConsoleLog::StepDone(const StepOutcome &outcome)
{
    const EditStep &step = *outcome.step;
    const TaxonLookup &taxon = outcome.lookup.taxon;
    // A presence check words its result as present or absent instead of found or not-found.
    const bool presenceCheck = step.form == StepForm::PresenceCheck;
    const std::string name = RecordValue(step.name);
    switch (taxon.outcome) {
    case TaxonLookup::Outcome::Failed:
        // With no failure attached, a failed lookup writes nothing.
        if (outcome.lookup.failure)
            StepRecord(step, FailureText(*outcome.lookup.failure));
        break;
    case TaxonLookup::Outcome::NotFound:
        StepRecord(step, (presenceCheck ? "absent " : "not-found ") + name);
        break;
    case TaxonLookup::Outcome::Found:
        // A step with a new name reports the rename, both names and the id; otherwise a plain
        // found record.
        if (step.newName != nullptr)
            StepRecord(step, "renamed " + name + " -> " + RecordValue(step.newName) + " " + IdText(taxon.id));
        else
            StepRecord(step, (presenceCheck ? "present " : "found ") + name + " " + IdText(taxon.id));
        // The designation is the rename's own note.
        NoteRecord(step, outcome.lookup, taxon.id);
        break;
    }
    // The step's separate note edit is reported even when the lookup failed or found nothing;
    // NoteRecord handles its own failed case.
    if (step.note != nullptr)
        NoteRecord(step, outcome.note, taxon.id);
    // The undone record always comes last among the step's records.
    if (outcome.undone)
        StepRecord(step, "undone");
}

void ConsoleLog::ScriptFailed(const RunError &error)
{
    Record("script", FailureText(error));
}

void ConsoleLog::DataFileOpened(const std::string &path)
{
    // Begin comes before this record, so the header precedes it in the file. A later call finds
    // the file already begun, so the header names only the first data file.
    if (file_)
        file_->Begin(path);
    Record("data-file", RecordValue(path));
}

void ConsoleLog::BackupKept(const std::string &path)
{
    Record("backup", RecordValue(path));
}

void ConsoleLog::BackupNone(const std::string &why)
{
    Record("backup", "none " + RecordValue(why));
}

void ConsoleLog::PatchSkipped(const std::string &why)
{
    Record("patch", "skipped " + RecordValue(why));
}

void ConsoleLog::HistorySkipped()
{
    Record("history", "skipped after a failure");
}

void ConsoleLog::HistoryWritten(const HistoryResult &result)
{
    switch (result.outcome) {
    case HistoryResult::Outcome::Added:
        Record("history", "added");
        break;
    case HistoryResult::Outcome::Present:
        Record("history", "present");
        break;
    case HistoryResult::Outcome::Failed:
        // Like the other failed cases, it writes nothing when no failure is attached.
        if (result.failure)
            Record("history", FailureText(*result.failure));
        break;
    }
}

void ConsoleLog::Summary(const RunOutcome &outcome, int failed, const std::string &verdict)
{
    const PatchReport &report = outcome.report;
    // e.g. 3 renamed, 2 notes written, 1 not found, 0 failed, 5 rows changed and verdict "applied"
    // give "summary renamed 3, notes written 2, not found 1, failed 0, rows changed 5: applied";
    // the verdict is not escaped.
    Record("summary", "renamed " + std::to_string(report.Renamed()) + ", notes written "
                          + std::to_string(report.NotesWritten()) + ", not found " + std::to_string(report.NotFound())
                          + ", failed " + std::to_string(failed) + ", rows changed "
                          + std::to_string(outcome.RowsChanged()) + ": " + verdict);
}

// The log file's failure, also one met at its last record, reaches the console's record.
int ConsoleLog::Result(const RunResult &given)
{
    RunResult result = given;
    if (file_) {
        // Finish writes the header first (data-file=none) when Begin never ran, then the result as
        // known before this last write.
        file_->Finish(ResultRecord(WithLogFailure(result, file_->WriteFailure())));
        // Asked again after Finish, so the status returned below also counts a failure to write
        // the result record itself.
        result = WithLogFailure(result, file_->WriteFailure());
    }
    // A null console stream gets nothing, but the status is still returned.
    if (out_)
        WriteLine(out_, ResultRecord(result));
    return result.exitStatus;
}
