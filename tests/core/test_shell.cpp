// The shell's logic without a window: the command line, the console's records and summary from
// what the run came to, the exit statuses, the error report, and a dry run of the real program
// logic on a real data file with the console in the window's place.
#include "foundation/FilePath.h"
#include "foundation/LockFile.h"
#include "foundation/TemporaryFolder.h"
#include "foundation/Text.h"
#include "patch0613/PatchContent.h"
#include "shell/console/ConsoleView.h"
#include "shell/ErrorReport.h"
#include "shell/log/ConsoleLog.h"
#include "shell/log/ExitStatus.h"
#include "shell/log/LogFile.h"
#include "shell/log/LoggedMessageBox.h"
#include "shell/log/RecordValue.h"
#include "shell/log/ResultRecord.h"
#include "shell/PatchProgram.h"
#include "shell/platform/MessageBox.h"
#include "shell/platform/ProgramStarter.h"
#include "shell/platform/SettingsStore.h"
#include "shell/ProgramOptions.h"
#include "shell/restore/RestoreRun.h"
#include "shell/safeguards/BackupSet.h"
#include "support/DataFixture.h"
#include "support/Files.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

namespace {

using Patch0613::EditSteps;
using Lines = std::vector<std::string>;

// A console stream whose lines can be read back.
class Captured {
public:
    // std::tmpfile opens an anonymous file for both writing and reading, and closing it removes
    // the file. REQUIRE stops the test when no file could be made, so the writers never get a null
    // stream.
    Captured() : file_(std::tmpfile()) { REQUIRE(file_ != nullptr); }
    // Closes the stream the constructor opened, which also removes the temporary file.
    ~Captured() { std::fclose(file_); }
    // Copying is deleted so that two objects can never close the same FILE.
    Captured(const Captured &) = delete;
    Captured &operator=(const Captured &) = delete;

    // The stream is handed to ConsoleLog and ConsoleView as their console. This object keeps
    // ownership, so it must outlive every writer that uses the stream.
    std::FILE *Stream() const { return file_; }
    // Returns only complete lines. Text after the last '\n' is dropped, so "a\nb" reads back as
    // {"a"}. A record written without its line ending therefore goes missing, and the expected
    // lists fail. A '\r' stays in the line.
    Lines ReadLines() const
    {
        // Writing left the position at the end, so reading from there would return nothing. An
        // update stream also needs a positioning call between output and input, and rewind
        // provides it.
        std::rewind(file_);
        Lines lines;
        std::string line;
        // Reads one character at a time until EOF, growing the current line until a newline ends
        // it.
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        return lines;
    }

private:
    // Owned by this object and closed by the destructor.
    std::FILE *file_;
};

// Steps are numbered from 1, as in the records, so Step(1) is EditSteps[0]. at() throws for 0 or
// for a number past the table, which fails the test instead of reading out of range.
const EditStep &Step(int number)
{
    return EditSteps.at(static_cast<std::size_t>(number - 1));
}

// Builds a result whose lookup found the given id. By default its note is Untouched and it changed
// no rows. The last member, std::nullopt, means it carries no RunError.
EditResult Found(TaxonID id, NoteOutcome note = NoteOutcome::Untouched, int rowsChanged = 0)
{
    return {TaxonLookup::Found(id), note, rowsChanged, std::nullopt};
}

// A lookup that found nothing: no note, no rows, no error.
EditResult NotFound()
{
    return {TaxonLookup::NotFound(), NoteOutcome::Untouched, 0, std::nullopt};
}

// A failed lookup that carries the given error. It is the only helper that fills the error member.
EditResult Failed(const RunError &error)
{
    return {TaxonLookup::Failed(), NoteOutcome::Untouched, 0, error};
}

// Answers every box with its default button and keeps the texts.
class RecordingMessageBox : public MessageBox {
public:
    // Ignores the title and keeps each text in the order shown. YesNo boxes get No and every other
    // style gets Ok. A question such as starting the program afterwards is therefore always
    // declined.
    int Show(const std::string &text, const std::string &, int style) override
    {
        texts.push_back(text);
        return style == MsgStyle::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    // The texts of every box shown, in order, which tests compare whole or check for emptiness.
    Lines texts;
};

class NoProgramStarter : public ProgramStarter {
public:
    // Fails the test at once if anything tries to start a program. A run without a window must
    // never reach that call.
    void Start(const std::string &, int) override { FAIL("no program is started without a window"); }
};

class NoSettings : public SettingsStore {
public:
    // Answers every lookup with an empty string, whatever the three arguments are.
    std::string ReadValue(const std::string &, const std::string &, const std::string &) override { return {}; }
};

// The lock file's paths asked for, none of them made: what a dry run asks of the lock.
class RecordingLockFile : public LockFile {
public:
    // Records the path and identity name, then reports Taken without creating any file. The folder
    // listing stays as it was, and the dry-run test checks the path that was asked for.
    Outcome Take(const std::string &path, const std::string &identityName) override
    {
        taken.push_back(path);
        identities.push_back(identityName);
        return Outcome::Taken;
    }
    // Nothing was made by Take, so there is nothing to remove.
    void Release() override {}
    Lines taken;
    Lines identities;
};

// The test support's temporary folder, in the platform's place.
class ScratchFolder : public TemporaryFolder {
public:
    // Hands out the path of the TempFolder member, which lives exactly as long as this object.
    std::string Path() override { return folder_.Path(); }
    // Always reports no failure, since the test support's folder exists by construction.
    std::string Failure() const override { return {}; }

private:
    TempFolder folder_;
};

} // namespace

// Table-driven. Each row gives the arguments, whether Windows spellings are accepted, the expected
// flags and strings, and refused: the first argument that was not understood.
TEST_CASE("the command line")
{
    // The brace rows below must follow this member order: the arguments, the Windows flag, seven
    // flags, then three strings.
    struct Case {
        Lines arguments;
        bool windowsSpellings;
        bool unattended, dryRun, restore, verbose, noBackup, help, version;
        std::string dataFile, logFile, refused;
    };
    // A value switch with nothing after it, an empty value, or "--data-file=" is refused, and
    // earlier flags survive. When there are several bad arguments, only the first is kept:
    // "--data-file=" rather than "--quiet". Slash switches are refused unless Windows spellings
    // are on. Even then "/s" is refused while "/S" and "/q" are accepted, so matching is
    // case-sensitive.
    const Case cases[] = {
        {{}, false, false, false, false, false, false, false, false, "", "", ""},
        {{"--unattended", "--verbose", "--no-backup"}, false, true, false, false, true, true, false, false, "", "", ""},
        {{"--dry-run", "--data-file", "/x/ORVAData.mdb"}, false, false, true, false, false, false, false, false, "/x/ORVAData.mdb", "", ""},
        {{"--data-file=/x/a b.mdb", "-h", "--version"}, false, false, false, false, false, false, true, true, "/x/a b.mdb", "", ""},
        {{"--restore", "--dry-run", "--log", "/var/log/patch.log"}, false, false, true, true, false, false, false, false, "", "/var/log/patch.log", ""},
        {{"--log=p.log", "--restore"}, false, false, false, true, false, false, false, false, "", "p.log", ""},
        {{"--unattended", "--data-file"}, false, true, false, false, false, false, false, false, "", "", "--data-file"},
        {{"--data-file", "", "--dry-run"}, false, false, true, false, false, false, false, false, "", "", "--data-file"},
        {{"--data-file=", "--quiet"}, false, false, false, false, false, false, false, false, "", "", "--data-file="},
        {{"--log"}, false, false, false, false, false, false, false, false, "", "", "--log"},
        // Every argument is read, so the log file after a refused one still gets the result.
        {{"--quiet", "--dry-run", "--log", "p.log"}, false, false, true, false, false, false, false, false, "", "p.log", "--quiet"},
        {{"ORVAData.mdb"}, false, false, false, false, false, false, false, false, "", "", "ORVAData.mdb"},
        // The switches of deployment tools, only where the program is built for Windows.
        {{"/S"}, false, false, false, false, false, false, false, false, "", "", "/S"},
        {{"/quiet", "/log", "C:\\logs\\patch.log"}, false, false, false, false, false, false, false, false, "", "", "/quiet"},
        {{"/S"}, true, true, false, false, false, false, false, false, "", "", ""},
        {{"/q"}, true, true, false, false, false, false, false, false, "", "", ""},
        {{"/silent", "/log", "C:\\logs\\patch.log"}, true, true, false, false, false, false, false, false, "", "C:\\logs\\patch.log", ""},
        {{"/quiet", "/?"}, true, true, false, false, false, false, true, false, "", "", ""},
        {{"/log"}, true, false, false, false, false, false, false, false, "", "", "/log"},
        {{"/s"}, true, false, false, false, false, false, false, false, "", "", "/s"},
        {{"/x"}, true, false, false, false, false, false, false, false, "", "", "/x"},
    };
    // CAPTURE prints the joined arguments and the Windows flag alongside any failed CHECK in the
    // row.
    for (const Case &expected : cases) {
        CAPTURE(Join(expected.arguments, " "));
        CAPTURE(expected.windowsSpellings);
        const ProgramOptions options = ParseArguments(expected.arguments, expected.windowsSpellings);
        CHECK(options.unattended == expected.unattended);
        CHECK(options.dryRun == expected.dryRun);
        CHECK(options.restore == expected.restore);
        CHECK(options.verbose == expected.verbose);
        CHECK(options.noBackup == expected.noBackup);
        CHECK(options.help == expected.help);
        CHECK(options.version == expected.version);
        CHECK(options.dataFile == expected.dataFile);
        CHECK(options.logFile == expected.logFile);
        CHECK(options.refused == expected.refused);
        // WithoutWindow is true exactly when unattended, dry run or restore is set. Help and
        // version alone leave it false, as in the "-h --version" row.
        CHECK(options.WithoutWindow() == (expected.unattended || expected.dryRun || expected.restore));
    }
    // ParseArguments is called here with one argument, so the Windows-spellings parameter has a
    // default. The refusal names the argument and is followed by a usage line.
    CHECK(StartsWith(RefusalText(ParseArguments({"--quiet"})), "unknown argument: --quiet\nusage: ORVAPatch-0613 "));
    // The same program name and version appear in the log header's regex below.
    CHECK(VersionLine() == "ORVAPatch-0613 1.0.0.771");
}

// The pairs show the rule. Plain words, slashes and dates stay bare. Empty text, blanks, tabs,
// quotes, backslashes, '=' and line breaks force quotes. Inside quotes, backslash and quote are
// escaped. "\r\n" and "\n" both become \n, and a lone "\r" becomes \r, so each record stays on one
// line.
TEST_CASE("a record's value: bare, or quoted so that the record stays on one line and splits at its blanks")
{
    const std::pair<std::string, std::string> cases[] = {
        {"applied", "applied"},
        {"/opt/orva/ORVAData.mdb", "/opt/orva/ORVAData.mdb"},
        {"06/18/2013", "06/18/2013"},
        {"", "\"\""},
        {"B. caccae (3452A)", "\"B. caccae (3452A)\""},
        {"tab\there", "\"tab\there\""},
        {"Say \"hi\"", "\"Say \\\"hi\\\"\""},
        {"C:\\ORVA\\ORVAData.mdb", "\"C:\\\\ORVA\\\\ORVAData.mdb\""},
        {"a=b.mdb", "\"a=b.mdb\""},
        {"one\r\ntwo\nthree\rfour", "\"one\\ntwo\\nthree\\rfour\""},
    };
    for (const auto &[text, value] : cases)
        CHECK(RecordValue(text) == value);
    // A field is the name, '=', and the RecordValue of the text. Here the blank and the
    // backslashes make the value quoted with its backslashes doubled.
    CHECK(RecordField("backup", "C:\\a b\\x.mdb") == "backup=\"C:\\\\a b\\\\x.mdb\"");
}

// A StepOutcome holds the step, its first result, a second result, and whether the step was
// undone. Each case checks every record StepDone writes for one outcome. Step 1 writes "renamed"
// with both names and the note from its first result. Step 35 takes its note from the second
// result. Step 56 says absent or present instead of not-found or found, and prints a negative id
// as it stands.
TEST_CASE("a step's records follow from its outcome")
{
    // The one error the failing cases share. Its number follows "Error" and its description is
    // quoted in the failed record.
    const RunError noRecord(ErrNo::NoCurrentRecord, "Either BOF or EOF is True.");
    struct Case {
        StepOutcome outcome;
        Lines records;
    };
    // The failed case writes found, then failed, then "undone" because of the true flag. A second
    // result with NotFound but NoNoteRow still yields note-not-found for the id the first result
    // found.
    const Case cases[] = {
        {{&Step(1), Found(4, NoteOutcome::Written, 2), {}, false},
         {"step 1 TLW renamed \"B. capillosus\" -> \"Pseud. capillosus\" id 4", "step 1 TLW note-written id 4"}},
        {{&Step(1), Found(4, NoteOutcome::NoNoteRow, 1), {}, false},
         {"step 1 TLW renamed \"B. capillosus\" -> \"Pseud. capillosus\" id 4", "step 1 TLW note-not-found id 4"}},
        {{&Step(1), NotFound(), {}, false}, {"step 1 TLW not-found \"B. capillosus\""}},
        {{&Step(35), Found(2), Found(2, NoteOutcome::Unchanged), false},
         {"step 35 TLW found \"B. caccae (3452A)\" id 2", "step 35 TLW note-unchanged id 2"}},
        {{&Step(35), Found(2), {TaxonLookup::NotFound(), NoteOutcome::NoNoteRow, 0, std::nullopt}, false},
         {"step 35 TLW found \"B. caccae (3452A)\" id 2", "step 35 TLW note-not-found id 2"}},
        {{&Step(35), NotFound(), NotFound(), false}, {"step 35 TLW not-found \"B. caccae (3452A)\""}},
        {{&Step(35), Found(2), Failed(noRecord), true},
         {"step 35 TLW found \"B. caccae (3452A)\" id 2",
          "step 35 TLW failed Error 3021 \"Either BOF or EOF is True.\"", "step 35 TLW undone"}},
        {{&Step(56), NotFound(), {}, false}, {"step 56 V absent \"C. dubliniensis\""}},
        {{&Step(56), Found(-7), {}, false}, {"step 56 V present \"C. dubliniensis\" id -7"}},
        {{&Step(56), Failed(noRecord), {}, false}, {"step 56 V failed Error 3021 \"Either BOF or EOF is True.\""}},
    };
    for (const Case &expected : cases) {
        // A fresh stream for each case, so one case's records never appear in the next case's
        // lines.
        Captured out;
        // Given only a console stream here. The log-file test passes nullptr and a LogFile
        // instead, so either target can be absent.
        ConsoleLog log(out.Stream());
        log.StepDone(expected.outcome);
        CHECK(out.ReadLines() == expected.records);
    }
}

// Traced: step 1 gives renamed 1, notes written 1 and 2 rows. Step 2 gives not found 1. Step 35 is
// undone and counts nothing. Step 56's NotFound is a presence answer and is not counted as not
// found. The failed count is Summary's second argument, not counted from the steps. The rest of
// the rows come from the report's probabilities and stamp entries, plus one more when history was
// added.
TEST_CASE("the summary counts what the run came to")
{
    RunOutcome outcome;
    outcome.report.probabilitiesChanged = true;
    outcome.report.stamps.push_back({&Patch0613::PanelStamps.front(), true});
    outcome.report.steps = {
        {&Step(1), Found(4, NoteOutcome::Written, 2), {}, false},   // renamed, one note, two rows
        {&Step(2), NotFound(), {}, false},                          // not found
        {&Step(35), Found(2), Found(2, NoteOutcome::Written, 1), true}, // undone: counts nothing
        {&Step(56), NotFound(), {}, false},                         // the presence check's answer
    };
    struct Case {
        bool historyAdded;
        std::string summary;
    };
    const Case cases[] = {
        {true, "summary renamed 1, notes written 1, not found 1, failed 2, rows changed 5: verdict"},
        {false, "summary renamed 1, notes written 1, not found 1, failed 2, rows changed 4: verdict"},
    };
    for (const Case &expected : cases) {
        // Only historyAdded changes between cases, so the difference of 5 against 4 isolates the
        // history's one row.
        outcome.historyAdded = expected.historyAdded;
        Captured out;
        ConsoleLog log(out.Stream());
        // The verdict text is appended after a colon at the end of the summary line.
        log.Summary(outcome, 2, "verdict");
        CHECK(out.ReadLines() == Lines{expected.summary});
    }
}

// The rows show the rule. Outcomes that succeeded, and Cancelled, give 0 even with a failure
// number. NotApplied gives 1 unless the first failure is one of the three lock numbers (75) or
// ReadOnly (77). Every other outcome has a fixed status whatever the failure is.
TEST_CASE("exit statuses follow from the outcome and the first failure")
{
    struct Case {
        ResultOutcome outcome;
        std::int32_t firstFailure;
        int status;
    };
    const Case cases[] = {
        {ResultOutcome::Applied, 0, 0},
        {ResultOutcome::AlreadyApplied, 0, 0},
        {ResultOutcome::Restored, 0, 0},
        {ResultOutcome::NothingToDo, 0, 0},
        {ResultOutcome::Cancelled, ErrNo::NoCurrentRecord, 0},
        {ResultOutcome::NotApplied, ErrNo::NoCurrentRecord, 1},
        {ResultOutcome::NotApplied, ErrNo::DataFileDamaged, 1},
        {ResultOutcome::NotApplied, ErrNo::PathFileAccess, 1},
        {ResultOutcome::NotApplied, 0, 1}, // a refused restore reports no failure number
        {ResultOutcome::NoDataFile, 0, 2},
        {ResultOutcome::WouldChange, 0, 3},
        {ResultOutcome::Usage, 0, 64},
        {ResultOutcome::InternalFault, ErrNo::NoCurrentRecord, 70},
        {ResultOutcome::NotApplied, ErrNo::Locked, 75},
        {ResultOutcome::NotApplied, ErrNo::LockedByUser, 75},
        {ResultOutcome::NotApplied, ErrNo::FileInUse, 75},
        {ResultOutcome::NotApplied, ErrNo::ReadOnly, 77},
    };
    for (const Case &expected : cases) {
        // OutcomeWord is the same word the result record writes after "outcome=", so a failure
        // report names the outcome readably.
        CAPTURE(OutcomeWord(expected.outcome));
        CAPTURE(expected.firstFailure);
        CHECK(ExitStatusFor(expected.outcome, expected.firstFailure) == expected.status);
    }
}

// RunResult is built in this order: outcome, exit, rows, failed, backup, data file, then an
// optional list of differing places and an optional reason. An empty backup or data file is
// written as "none", and every value goes through RecordValue.
TEST_CASE("the result record")
{
    struct Case {
        RunResult result;
        std::string record;
    };
    // With a list of differing places, the record adds differing= with the count and first= with
    // at most three places joined by "; ". An empty list writes differing=0 and no first field. A
    // reason, when given, ends the record.
    const Case cases[] = {
        {{ResultOutcome::Applied, 0, 99, 0, "/opt/orva/ORVAData-before-0613.mdb", "/opt/orva/ORVAData.mdb"},
         "result outcome=applied exit=0 rows=99 failed=0 backup=/opt/orva/ORVAData-before-0613.mdb "
         "data-file=/opt/orva/ORVAData.mdb"},
        {{ResultOutcome::AlreadyApplied, 0, 0, 0, "", "/opt/orva/ORVAData.mdb"},
         "result outcome=already-applied exit=0 rows=0 failed=0 backup=none data-file=/opt/orva/ORVAData.mdb"},
        {{ResultOutcome::NotApplied, 75, 12, 1, "", "C:\\ORVA Data\\ORVAData.mdb"},
         "result outcome=not-applied exit=75 rows=12 failed=1 backup=none data-file=\"C:\\\\ORVA Data\\\\ORVAData.mdb\""},
        // A Windows path is quoted for its backslashes alone.
        {{ResultOutcome::Applied, 0, 99, 0, "C:\\ORVA\\ORVAData-before-0613.mdb", "C:\\ORVA\\ORVAData.mdb"},
         "result outcome=applied exit=0 rows=99 failed=0 backup=\"C:\\\\ORVA\\\\ORVAData-before-0613.mdb\" "
         "data-file=\"C:\\\\ORVA\\\\ORVAData.mdb\""},
        {{ResultOutcome::WouldChange, 3, 99, 0, "", "/x/say \"hi\".mdb"},
         "result outcome=would-change exit=3 rows=99 failed=0 backup=none data-file=\"/x/say \\\"hi\\\".mdb\""},
        {{ResultOutcome::NothingToDo, 0, 0, 0, "", "/x/a.mdb"},
         "result outcome=nothing-to-do exit=0 rows=0 failed=0 backup=none data-file=/x/a.mdb"},
        {{ResultOutcome::Restored, 0, 0, 0, "/x/a-before-0613.mdb", "/x/a.mdb"},
         "result outcome=restored exit=0 rows=0 failed=0 backup=/x/a-before-0613.mdb data-file=/x/a.mdb"},
        {{ResultOutcome::NoDataFile, 2, 0, 0, "", ""},
         "result outcome=no-data-file exit=2 rows=0 failed=0 backup=none data-file=none"},
        {{ResultOutcome::Usage, 64, 0, 0, "", ""}, "result outcome=usage exit=64 rows=0 failed=0 backup=none data-file=none"},
        {{ResultOutcome::Cancelled, 0, 0, 0, "", "/x/a.mdb"},
         "result outcome=cancelled exit=0 rows=0 failed=0 backup=none data-file=/x/a.mdb"},
        {{ResultOutcome::InternalFault, 70, 3, 1, "", "/x/a.mdb"},
         "result outcome=internal-fault exit=70 rows=3 failed=1 backup=none data-file=/x/a.mdb"},
        // A check names how many places differ and the first three.
        {{ResultOutcome::NotPatched, 3, 5, 0, "", "/x/a.mdb", std::vector<std::string>{"probabilities", "step 1 TLW",
                                                                                        "step 3 TLW", "stamp QD"}},
         "result outcome=not-patched exit=3 rows=5 failed=0 backup=none data-file=/x/a.mdb differing=4 "
         "first=\"probabilities; step 1 TLW; step 3 TLW\""},
        {{ResultOutcome::NotPatched, 3, 1, 0, "", "/x/a.mdb", std::vector<std::string>{"history"}},
         "result outcome=not-patched exit=3 rows=1 failed=0 backup=none data-file=/x/a.mdb differing=1 first=history"},
        {{ResultOutcome::Patched, 0, 0, 0, "", "/x/a.mdb", std::vector<std::string>{}},
         "result outcome=patched exit=0 rows=0 failed=0 backup=none data-file=/x/a.mdb differing=0"},
        {{ResultOutcome::NoDriver, 69, 0, 0, "", "/x/a.mdb", std::nullopt,
          "no 64-bit Microsoft Access ODBC driver is installed; the 32-bit one is: use the x86 program"},
         "result outcome=no-driver exit=69 rows=0 failed=0 backup=none data-file=/x/a.mdb reason=\"no 64-bit Microsoft "
         "Access ODBC driver is installed; the 32-bit one is: use the x86 program\""},
        // A log file that failed after it was opened: named whatever the outcome; 74 only where
        // the run succeeded, so that 75 still says "try again later".
        {WithLogFailure({ResultOutcome::Applied, 0, 99, 0, "", "/x/a.mdb"}, "No space left on device"),
         "result outcome=applied exit=74 rows=99 failed=0 backup=none data-file=/x/a.mdb "
         "log-failed=\"No space left on device\""},
        {WithLogFailure({ResultOutcome::NotApplied, 75, 0, 1, "", "/x/a.mdb"}, "No space left on device"),
         "result outcome=not-applied exit=75 rows=0 failed=1 backup=none data-file=/x/a.mdb "
         "log-failed=\"No space left on device\""},
        {WithLogFailure({ResultOutcome::Applied, 0, 99, 0, "", "/x/a.mdb"}, ""),
         "result outcome=applied exit=0 rows=99 failed=0 backup=none data-file=/x/a.mdb"},
    };
    // Compares the whole line, so field order and spacing are checked as well as values.
    for (const Case &expected : cases)
        CHECK(ResultRecord(expected.result) == expected.record);
}

// The log file is appended to, not replaced: the earlier run's line survives. Records made before
// the data file is known are held until the header, which names that file, has been written.
TEST_CASE("the log file: a header, the records held until the data file is known, the result last")
{
    TempFolder folder;
    const std::string path = folder.FilePath("patch.log");
    // Earlier content written before the run, so the test can show the file is appended to rather
    // than truncated.
    WriteContent(path, "an earlier run\n");
    {
        LogFile log(path);
        CHECK(log.Failure().empty());
        // Verbose, with no console stream. Its window texts go only to the log, as "window"
        // records with a "Status: " prefix.
        ConsoleView view(true, nullptr, &log);
        ConsoleLog records(nullptr, &log);
        view.SetStatusText("Getting Update information....");
        // This call both writes the data-file record and gives the header its data file. The
        // status text set before it is held and ends up after the header, as lines[2].
        records.DataFileOpened("/x/ORVAData.mdb");
        records.HistorySkipped();
        records.Result({ResultOutcome::NotApplied, 1, 0, 1, "", "/x/ORVAData.mdb"});
    }
    {
        // The first log closed at the end of its scope before this second one opened the same
        // path.
        LogFile log(path); // a run that found no data file
        // Finish without Begin still writes a header, with data-file=none, before the given
        // record.
        log.Finish("result outcome=no-data-file");
    }
    const Lines lines = Split(ContentOf(path), "\n");
    // Nine pieces: the earlier line, two headers, five records, and the empty text after the final
    // newline.
    REQUIRE(lines.size() == 9); // the last is empty: every record ends its line
    CHECK(lines[0] == "an earlier run");
    // The header holds the local time with its UTC offset, the host, the user, the program and
    // version, and the data file, which is captured as match[1].
    const std::regex header("start time=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d host=\\S+ user=\\S+ "
                            "program=ORVAPatch-0613 version=1\\.0\\.0\\.771 data-file=(.*)");
    std::smatch match;
    REQUIRE(std::regex_match(lines[1], match, header));
    CHECK(match[1] == "/x/ORVAData.mdb");
    CHECK(lines[2] == "window \"Status: Getting Update information....\"");
    CHECK(lines[3] == "data-file /x/ORVAData.mdb");
    CHECK(lines[4] == "history skipped after a failure");
    CHECK(lines[5] == "result outcome=not-applied exit=1 rows=0 failed=1 backup=none data-file=/x/ORVAData.mdb");
    REQUIRE(std::regex_match(lines[6], match, header));
    CHECK(match[1] == "none");
    CHECK(lines[7] == "result outcome=no-data-file");
    CHECK(lines[8].empty());

    // A log file that cannot be made says why and takes every record without complaint.
    LogFile unwritable(folder.FilePath("no such folder/patch.log"));
    CHECK_FALSE(unwritable.Failure().empty());
    unwritable.Finish("result outcome=usage");
    // No folder or file was created for the unwritable log. Only the first test's log remains.
    CHECK(Listing(folder.Path()) == Lines{"patch.log"});
}

// Matches the header's time format and range-checks month, hour and offset hours. The offset can
// be up to 14 hours, so 14 is accepted.
TEST_CASE("the time in the log's header")
{
    const std::regex iso("\\d{4}-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d)([+-])(\\d\\d):(\\d\\d)");
    std::smatch match;
    const std::string now = IsoTimeNow();
    REQUIRE(std::regex_match(now, match, iso));
    CHECK(std::stoi(match[1]) >= 1);
    CHECK(std::stoi(match[1]) <= 12);
    CHECK(std::stoi(match[3]) <= 23);
    // match[7] is the hours of the UTC offset.
    CHECK(std::stoi(match[7]) <= 14);
}

// LoggedMessageBox passes each box to the one it wraps and logs the title, the text and the
// answer. "\r\n" in the text is logged as \n, keeping the record on one line.
TEST_CASE("a message box and its answer in the log file")
{
    RecordingMessageBox shown;
    TempFolder folder;
    const std::string path = folder.FilePath("patch.log");
    {
        LogFile log(path);
        // Begin writes the header first, so the two message records are lines[1] and lines[2],
        // followed by the empty text after the final newline.
        log.Begin("/x/ORVAData.mdb");
        LoggedMessageBox box(shown, &log);
        CHECK(box.Show("Error : 3218 locked\r\nNothing was written to /x/ORVAData.mdb", "ORVA Patch 0613",
                       MsgStyle::Critical) == MsgAnswer::Ok);
        CHECK(box.Show("Would you like to start ORVA now?", "ORVA Update", MsgStyle::YesNo) == MsgAnswer::No);
    }
    const Lines lines = Split(ContentOf(path), "\n");
    REQUIRE(lines.size() == 4);
    CHECK(lines[1] == "message \"ORVA Patch 0613\" \"Error : 3218 locked\\nNothing was written to /x/ORVAData.mdb\" answer OK");
    CHECK(lines[2] == "message \"ORVA Update\" \"Would you like to start ORVA now?\" answer No");
    // Both calls reached the wrapped box, so the logging does not replace showing the box.
    CHECK(shown.texts.size() == 2);
}

// The message is "Error : ", the number, a space, the description, "\r\n", then the context. An
// empty description leaves the space before the line break, and a negative number keeps its sign.
TEST_CASE("the error report's message")
{
    struct Case {
        std::int32_t number;
        std::string description, message;
    };
    const Case cases[] = {
        {3021, "No current record.", "Error : 3021 No current record.\r\nWrite to Update"},
        {ErrNo::NoSuchTable, "No table.", "Error : -2147217865 No table.\r\nWrite to Update"},
        {94, "", "Error : 94 \r\nWrite to Update"},
    };
    for (const Case &expected : cases) {
        RecordingMessageBox box;
        ErrorReport report(box, "ORVA Patch 0613");
        // The flag stays false until the first Report, and each Report shows its own box.
        CHECK_FALSE(report.ErrorFlag());
        report.Report(RunError(expected.number, expected.description), "Write to Update");
        report.Report(RunError(expected.number, expected.description), "Write to Update");
        CHECK(report.ErrorFlag());
        // Duplicates are not merged: two identical reports count 2 and show two boxes.
        CHECK(report.FailureCount() == 2);
        CHECK(box.texts == Lines{expected.message, expected.message});
    }
}

// The marker "-before-0613" or "-after-0613" goes before the last extension only, so
// "Data.2013.sqlite" keeps "Data.2013" whole. A name without an extension simply gets the marker
// appended.
TEST_CASE("the backup's and the patched file's names beside the data file")
{
    struct Case {
        std::string data, backup, patched;
    };
    const Case cases[] = {
        {"/opt/orva/ORVAData.mdb", "/opt/orva/ORVAData-before-0613.mdb", "/opt/orva/ORVAData-after-0613.mdb"},
        {"/opt/orva/Data.2013.sqlite", "/opt/orva/Data.2013-before-0613.sqlite", "/opt/orva/Data.2013-after-0613.sqlite"},
        {"/opt/orva/ORVAData", "/opt/orva/ORVAData-before-0613", "/opt/orva/ORVAData-after-0613"},
    };
    for (const Case &expected : cases) {
        // With the platform's own separators (Windows: '\\').
        const BackupSet set(expected.data);
        // A path without a drive is made absolute on Windows.
        CHECK(set.CopyPath() == NativeSeparators(AbsolutePath(expected.backup)));
        CHECK(set.PatchedCopyPath() == NativeSeparators(AbsolutePath(expected.patched)));
        CHECK(BackupSet::IsKeptBeside(expected.backup));
        CHECK(BackupSet::IsKeptBeside(expected.patched));
        CHECK_FALSE(BackupSet::IsKeptBeside(expected.data));
    }
    // The names in use, in the order the patch takes them, up to the first free one.
    DataFixture fixture;
    const std::string path = fixture.CreateDemo();
    const BackupSet set(path);
    CHECK(set.CopyPathsInUse().empty());
    // With no copies present, the next copy takes slot 1.
    CHECK(set.NextCopyPath() == set.CopyPath(1));
    fixture.CreateDemo("ORVAData-before-0613.mdb");
    std::filesystem::create_directory(PathFromUtf8(set.CopyPath(2)));
    // Slot 4 is occupied but is neither listed nor chosen: the scan stops at the first free slot,
    // 3.
    fixture.CreateDemo("ORVAData-before-0613-4.mdb");
    CHECK(set.CopyPathsInUse() == std::vector<std::string>{set.CopyPath(1), set.CopyPath(2)});
    CHECK(set.NextCopyPath() == set.CopyPath(3));
}

// The patch's own backups, including numbered ones, partial copies, the patched copy, the lock,
// restore files and journal suffixes, are recognised. The data file, a name without before or
// after, a log, and a name that merely contains "before-0613" are not.
TEST_CASE("the files the patch keeps beside a data file are never a data file or a log")
{
    const struct {
        const char *name;
        bool kept;
    } cases[] = {
        {"ORVAData-before-0613.mdb", true},
        {"ORVAData-before-0613-12.mdb", true},
        {"ORVAData-before-0613.mdb.partial", true},
        {"ORVAData-after-0613.mdb", true},
        {"ORVAData.mdb.lock", true},
        {"ORVAData.mdb.restoring", true},
        {"ORVAData.mdb.restoring.partial", true},
        {"ORVAData.mdb-journal", true},
        {"ORVAData.mdb-wal", true},
        {"ORVAData.mdb", false},
        {"ORVAData-0613.mdb", false},
        {"rollout.log", false},
        {"before-0613-notes.txt", false},
    };
    for (const auto &expected : cases) {
        CAPTURE(expected.name);
        CHECK(BackupSet::IsKeptBeside(std::string("/srv/orva/") + expected.name) == expected.kept);
    }
}

// Runs the real program against a demo data file, using the recording and refusing platform parts
// above. It dumps the data and lists the folder before the run, then compares both afterwards.
TEST_CASE("a dry run of the program patches a copy and leaves the data file alone")
{
    DataFixture fixture;
    const std::string path = fixture.CreateDemo();
    const auto before = DataFixture::Dump(path);
    const auto listing = Listing(fixture.Folder());
    RecordingMessageBox messageBox;
    NoProgramStarter starter;
    NoSettings settings;
    RecordingLockFile lockFile;
    ScratchFolder scratch;
    ProgramOptions options = ParseArguments({"--dry-run", "--verbose", "--data-file", path});
    // Platform is brace-built in member order: message box, starter, settings, lock, scratch
    // folder, the data folder, then the options.
    Platform platform{messageBox, starter, settings, lockFile, scratch, fixture.Folder(), options};

    Captured out;
    // View and log share one stream, so window texts and records appear in the order they were
    // made.
    ConsoleView view(options.verbose, out.Stream());
    ConsoleLog log(out.Stream());
    PatchProgram program(platform, view, log);
    // Main must return true for the test to continue. ApplyClicked then performs the patch the
    // Apply button would.
    REQUIRE(program.Main());
    program.ApplyClicked();

    CHECK(messageBox.texts.empty());
    CHECK_FALSE(program.ErrorFlag());
    // A dry run that found changes ends as WouldChange, with the matching exit status, not as
    // applied.
    CHECK(program.Verdict() == ResultOutcome::WouldChange);
    CHECK(program.StatusAtExit() == ExitStatus::WouldChange);
    // These counts are what the demo data yields. They are checked exactly, so a change to the
    // fixture or the steps shows up here.
    CHECK(program.Outcome().report.Renamed() == 34);
    CHECK(program.Outcome().report.NotesWritten() == 53);
    CHECK(program.Outcome().historyAdded);
    CHECK(program.Outcome().RowsChanged() == 99);
    // No data file is left open when the run ends.
    CHECK(program.OpenFile() == nullptr);
    // It checks the data file itself, as the real run would, before it copies it.
    CHECK(lockFile.taken == Lines{NativeSeparators(path) + ".lock"});
    // The data file's contents are unchanged, and no file, lock or copy appears beside it.
    CHECK(DataFixture::Dump(path) == before);
    CHECK(Listing(fixture.Folder()) == listing);

    const Lines lines = out.ReadLines();
    REQUIRE(lines.size() > 3);
    // The window's texts come first: the title, then the description without its line break.
    CHECK(lines[0] == "window \"ORVA Patch 0613\"");
    // The record uses RecordValue of the native path, so a Windows path with backslashes appears
    // quoted here.
    CHECK(std::find(lines.begin(), lines.end(), "data-file " + RecordValue(NativeSeparators(path))) != lines.end());
    CHECK(std::find(lines.begin(), lines.end(), "history added") != lines.end());
    for (const char *shown :
         {"window \"Patch applied successfully.\"", "window \"Status: Done!\"", "window \"Progress: 100\""})
        CHECK(std::find(lines.begin(), lines.end(), shown) != lines.end());
    // A dry run writes no backup record.
    CHECK(std::count_if(lines.begin(), lines.end(), [](const std::string &line) { return StartsWith(line, "backup "); })
          == 0);
}
