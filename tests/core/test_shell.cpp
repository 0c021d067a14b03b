// The shell's logic without a window: the command line, the console's records and summary from
// what the run came to, the exit statuses, the error report, and a dry run of the real program
// logic on a real data file with the console in the window's place.
#include "foundation/FilePath.h"
#include "foundation/Text.h"
#include "patch0613/PatchContent.h"
#include "shell/ConsoleLog.h"
#include "shell/ConsoleOutput.h"
#include "shell/ConsoleView.h"
#include "shell/ErrorReport.h"
#include "shell/ExitStatus.h"
#include "shell/LockFile.h"
#include "shell/MessageBox.h"
#include "shell/PatchProgram.h"
#include "shell/ProgramOptions.h"
#include "shell/ProgramStarter.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryFolder.h"
#include "shell/UnattendedRun.h"
#include "shell/WriteGuard.h"
#include "support/DataFixture.h"
#include "support/Files.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>

namespace {

using Patch0613::EditStep;
using Patch0613::EditSteps;
using Lines = std::vector<std::string>;

// A console stream whose lines can be read back.
class Captured {
public:
    Captured() : file_(std::tmpfile()) { REQUIRE(file_ != nullptr); }
    ~Captured() { std::fclose(file_); }
    Captured(const Captured &) = delete;
    Captured &operator=(const Captured &) = delete;

    std::FILE *Stream() const { return file_; }
    Lines ReadLines() const
    {
        std::rewind(file_);
        Lines lines;
        std::string line;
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
    std::FILE *file_;
};

const EditStep &Step(int number)
{
    return EditSteps.at(static_cast<std::size_t>(number - 1));
}

EditResult Found(TaxonID id, NoteOutcome note = NoteOutcome::Untouched, int rowsChanged = 0)
{
    return {TaxonLookup::Found(id), note, rowsChanged, std::nullopt};
}

EditResult NotFound()
{
    return {TaxonLookup::NotFound(), NoteOutcome::Untouched, 0, std::nullopt};
}

EditResult Failed(const RunError &error)
{
    return {TaxonLookup::Failed(), NoteOutcome::Untouched, 0, error};
}

// Answers every box with its default button and keeps the texts.
class RecordingMessageBox : public MessageBox {
public:
    int Show(const std::string &text, const std::string &, int style) override
    {
        texts.push_back(text);
        return style == MsgStyle::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    Lines texts;
};

class NoProgramStarter : public ProgramStarter {
public:
    void Start(const std::string &, int) override { FAIL("no program is started without a window"); }
};

class NoSettings : public SettingsStore {
public:
    std::string ReadValue(const std::string &, const std::string &, const std::string &) override { return {}; }
};

// A dry run leaves nothing beside the data file: the lock is never asked for.
class NoLockFile : public LockFile {
public:
    Outcome Take(const std::string &) override
    {
        FAIL("a dry run takes no lock");
        return Outcome::CannotWrite;
    }
    void Release() override {}
};

// The test support's temporary folder, in the platform's place.
class ScratchFolder : public TemporaryFolder {
public:
    std::string Path() override { return folder_.Path(); }
    std::string Failure() const override { return {}; }

private:
    TempFolder folder_;
};

} // namespace

TEST_CASE("the command line")
{
    struct Case {
        Lines arguments;
        bool unattended, dryRun, verbose, noBackup, help, version;
        std::string dataFile, refused;
    };
    const Case cases[] = {
        {{}, false, false, false, false, false, false, "", ""},
        {{"--unattended", "--verbose", "--no-backup"}, true, false, true, true, false, false, "", ""},
        {{"--dry-run", "--data-file", "/x/ORVAData.mdb"}, false, true, false, false, false, false, "/x/ORVAData.mdb", ""},
        {{"--data-file=/x/a b.mdb", "-h", "--version"}, false, false, false, false, true, true, "/x/a b.mdb", ""},
        {{"--unattended", "--data-file"}, true, false, false, false, false, false, "", "--data-file"},
        {{"--data-file", "", "--dry-run"}, false, false, false, false, false, false, "", "--data-file"},
        {{"--data-file=", "--quiet"}, false, false, false, false, false, false, "", "--data-file="},
        {{"--quiet", "--dry-run"}, false, false, false, false, false, false, "", "--quiet"},
        {{"ORVAData.mdb"}, false, false, false, false, false, false, "", "ORVAData.mdb"},
    };
    for (const Case &expected : cases) {
        CAPTURE(Join(expected.arguments, " "));
        const ProgramOptions options = ParseArguments(expected.arguments);
        CHECK(options.unattended == expected.unattended);
        CHECK(options.dryRun == expected.dryRun);
        CHECK(options.verbose == expected.verbose);
        CHECK(options.noBackup == expected.noBackup);
        CHECK(options.help == expected.help);
        CHECK(options.version == expected.version);
        CHECK(options.dataFile == expected.dataFile);
        CHECK(options.refused == expected.refused);
        CHECK(options.WithoutWindow() == (expected.unattended || expected.dryRun));
    }
    CHECK(StartsWith(RefusalText(ParseArguments({"--quiet"})), "unknown argument: --quiet\nusage: ORVAPatch-0613 "));
    CHECK(VersionLine() == "ORVAPatch-0613 1.0.0.771");
}

TEST_CASE("quoted texts stay on one line")
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"B. caccae (3452A)", "\"B. caccae (3452A)\""},
        {"Say \"hi\"", "\"Say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"one\r\ntwo\nthree\rfour", "\"one\\ntwo\\nthree\\rfour\""},
    };
    for (const auto &[text, quoted] : cases)
        CHECK(Quoted(text) == quoted);
}

TEST_CASE("a step's records follow from its outcome")
{
    const RunError noRecord(ErrNo::NoCurrentRecord, "Either BOF or EOF is True.");
    struct Case {
        StepOutcome outcome;
        Lines records;
    };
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
        Captured out;
        ConsoleLog log(out.Stream());
        log.StepDone(expected.outcome);
        CHECK(out.ReadLines() == expected.records);
    }
}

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
        outcome.historyAdded = expected.historyAdded;
        Captured out;
        ConsoleLog log(out.Stream());
        log.Summary(outcome, 2, "verdict");
        CHECK(out.ReadLines() == Lines{expected.summary});
    }
}

TEST_CASE("a dry run's exit status")
{
    RunOutcome unchanged;
    RunOutcome historyOnly;
    historyOnly.historyAdded = true;
    RunOutcome stamped;
    stamped.report.stamps.push_back({&Patch0613::PanelStamps.front(), true});
    CHECK(DryRunStatus(false, unchanged) == ExitStatus::NothingToChange);
    CHECK(DryRunStatus(false, historyOnly) == ExitStatus::WouldChange);
    CHECK(DryRunStatus(false, stamped) == ExitStatus::WouldChange);
    CHECK(DryRunStatus(true, stamped) == ExitStatus::CheckFailed);
    CHECK(DryRunStatus(true, unchanged) == ExitStatus::CheckFailed);
}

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
        CHECK_FALSE(report.ErrorFlag());
        report.Report(RunError(expected.number, expected.description), "Write to Update");
        report.Report(RunError(expected.number, expected.description), "Write to Update");
        CHECK(report.ErrorFlag());
        CHECK(report.FailureCount() == 2);
        CHECK(box.texts == Lines{expected.message, expected.message});
    }
}

TEST_CASE("the backup's name beside the data file")
{
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/orva/ORVAData.mdb", "/opt/orva/ORVAData-before-0613.mdb"},
        {"/opt/orva/Data.2013.sqlite", "/opt/orva/Data.2013-before-0613.sqlite"},
        {"/opt/orva/ORVAData", "/opt/orva/ORVAData-before-0613"},
    };
    // With the platform's own separators (Windows: '\\').
    for (const auto &[data, backup] : cases)
        CHECK(WriteGuard::BackupPathFor(data) == NativeSeparators(backup));
}

TEST_CASE("a dry run of the program patches a copy and leaves the data file alone")
{
    DataFixture fixture;
    const std::string path = fixture.CreateDemo();
    const auto before = DataFixture::Dump(path);
    const auto listing = Listing(fixture.Folder());
    RecordingMessageBox messageBox;
    NoProgramStarter starter;
    NoSettings settings;
    NoLockFile lockFile;
    ScratchFolder scratch;
    ProgramOptions options = ParseArguments({"--dry-run", "--verbose", "--data-file", path});
    Platform platform{messageBox, starter, settings, lockFile, scratch, fixture.Folder(), options};

    Captured out;
    ConsoleView view(options.verbose, out.Stream());
    ConsoleLog log(out.Stream());
    PatchProgram program(platform, view, log);
    REQUIRE(program.Main());
    REQUIRE(program.OpenFile() != nullptr);
    CHECK(program.OpenFile()->DataPath() != path);
    program.ApplyClicked();

    CHECK(messageBox.texts.empty());
    CHECK_FALSE(program.ErrorFlag());
    CHECK(program.StatusAtExit() == ExitStatus::Applied);
    CHECK(program.Outcome().report.Renamed() == 34);
    CHECK(program.Outcome().report.NotesWritten() == 53);
    CHECK(program.Outcome().historyAdded);
    CHECK(program.Outcome().RowsChanged() == 99);
    CHECK(DryRunStatus(program.ErrorFlag(), program.Outcome()) == ExitStatus::WouldChange);
    CHECK(program.OpenFile() == nullptr);
    CHECK(DataFixture::Dump(path) == before);
    CHECK(Listing(fixture.Folder()) == listing);

    const Lines lines = out.ReadLines();
    REQUIRE(lines.size() > 3);
    // The window's texts come first: the title, then the description without its line break.
    CHECK(lines[0] == "window ORVA Patch 0613");
    CHECK(std::find(lines.begin(), lines.end(), "data-file " + NativeSeparators(path)) != lines.end());
    CHECK(std::find(lines.begin(), lines.end(), "history added") != lines.end());
    for (const char *shown : {"window Patch applied successfully.", "window Status: Done!", "window Progress: 100"})
        CHECK(std::find(lines.begin(), lines.end(), shown) != lines.end());
    CHECK(std::count_if(lines.begin(), lines.end(), [](const std::string &line) { return StartsWith(line, "backup "); })
          == 0);
}
