// The Windows programs whole, under Wine: the x86 program unchanged (and one unattended run of
// the x64 one), reaching real data files through Windows' ODBC calls, which Wine hands to the
// host's driver manager and from there to the tests' own ODBC driver (odbcdriver/). One table
// of cases; each is a data file and the runs made on it in turn, each run checked against the
// Linux program's result on the same data.
#include "support/DataFixture.h"
#include "support/Files.h"
#include "support/OtherProgram.h"
#include "support/TempFolder.h"
#include "support/ValuePrinting.h"

#include <doctest/doctest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

enum class Bitness { X86, X64 };
// How the rows are stored: a SQLite data file, or a file with the Access header whose rows the
// test driver serves from the SQLite file "<file>.sqlite" beside it (a copy of the file gets a
// copy of those rows).
enum class Route { Sqlite, Access };
// How the program is told of the data file.
enum class Naming { WindowsPath, UnixPath, Registry };
enum class Run {
    DryRunWouldChange, // exit 3, nothing written
    DryRunNothing,     // exit 0, nothing written
    Patch,             // the Linux program's result, with the backup of the first bytes
    Rerun,             // the same, and nothing more changed
    Locked,            // another program holds the write lock: exit 1, nothing written, no copy
    Killed,            // killed amid the steps: no history row
    Window,            // Apply pressed, then Exit answered Yes: ORVA.exe started minimized
    ThroughHardLink,   // a second run through a hard link while the first works: exit 75, nothing written
};

const char *NameOf(Run run)
{
    static const char *const names[] = {"dry run (would change)", "dry run (nothing to change)", "patch", "re-run",
                                        "locked", "killed", "window", "through a hard link"};
    return names[static_cast<int>(run)];
}

struct Case {
    const char *name;
    Bitness program;
    Route route;
    Naming naming;
    std::vector<Run> runs;
};

const Case Cases[] = {
    {"SQLite file by its Windows path: dry run, patch, re-run, dry run", Bitness::X86, Route::Sqlite,
     Naming::WindowsPath, {Run::DryRunWouldChange, Run::Patch, Run::Rerun, Run::DryRunNothing}},
    {"Access file by its Windows path: dry run, patch, re-run, dry run", Bitness::X86, Route::Access,
     Naming::WindowsPath, {Run::DryRunWouldChange, Run::Patch, Run::Rerun, Run::DryRunNothing}},
    {"SQLite file by its Unix path, held by another program, then free", Bitness::X86, Route::Sqlite,
     Naming::UnixPath, {Run::Locked, Run::Patch}},
    {"a run killed amid the steps, then run again", Bitness::X86, Route::Sqlite, Naming::WindowsPath,
     {Run::Killed, Run::Patch}},
    {"the data file named by DataPath in the registry", Bitness::X86, Route::Sqlite, Naming::Registry, {Run::Patch}},
    {"the window: Apply, then Exit starting ORVA", Bitness::X86, Route::Sqlite, Naming::WindowsPath, {Run::Window}},
    {"the 64-bit program", Bitness::X64, Route::Sqlite, Naming::WindowsPath, {Run::Patch}},
    {"one patch at a time, whatever name reaches the file", Bitness::X86, Route::Sqlite, Naming::WindowsPath,
     {Run::ThroughHardLink, Run::Patch}},
};

const char *const SettingKey = "HKCU\\Software\\VB and VBA Program Settings\\ORVA";
const char *const WindowTitle = "^ORVA\\(tm\\) - Electronic Quanta Compendium";
const char *const ExitQuestionTitle = "^ORVA Update$";
// A limit for waits on the program, so that a program that hangs fails the case instead of
// holding the tests until ctest's timeout.
constexpr auto WaitLimit = std::chrono::seconds(60);

std::string WineState()
{
    return ORVA_WINE_STATE;
}

struct Outcome {
    int status = -1;
    bool killed = false;
    std::string out;
    std::string err;
};

struct Started {
    pid_t pid;
    std::string outPath;
    std::string errPath;
};

// Started with standard output and error in files; extra holds "NAME=value" entries that
// replace or add to this process's environment.
Started Start(const std::vector<std::string> &arguments, const std::vector<std::string> &extra,
              const std::string &logFolder)
{
    std::vector<std::string> environment = extra;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string &added : extra)
            replaced |= text.compare(0, added.find('=') + 1, added, 0, added.find('=') + 1) == 0;
        if (!replaced)
            environment.push_back(text);
    }
    std::vector<char *> argv, envp;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    Started started{0, logFolder + "/out.txt", logFolder + "/err.txt"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, started.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, started.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawnp(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    REQUIRE_MESSAGE(failed == 0, "cannot start ", arguments[0]);
    return started;
}

// Waits for it to end; with untilDone set, the wait also ends as soon as untilDone says so,
// and the program is then killed.
Outcome Finish(const Started &started, const std::function<bool()> &untilDone = {})
{
    Outcome outcome;
    const auto limit = std::chrono::steady_clock::now() + WaitLimit;
    int status = 0;
    while (waitpid(started.pid, &status, WNOHANG) == 0) {
        if ((untilDone && untilDone()) || std::chrono::steady_clock::now() > limit) {
            kill(started.pid, SIGKILL);
            waitpid(started.pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.killed = WIFSIGNALED(status);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ContentOf(started.outPath);
    outcome.err = ContentOf(started.errPath);
    return outcome;
}

Outcome RunToEnd(const std::vector<std::string> &arguments, const std::vector<std::string> &extra = {})
{
    TempFolder logs;
    return Finish(Start(arguments, extra, logs.Path()));
}

std::string Display()
{
    std::string number = ContentOf(WineState() + "/display");
    while (!number.empty() && number.back() == '\n')
        number.pop_back();
    REQUIRE_MESSAGE(!number.empty(), "no X server: the Wine session was not started");
    return ":" + number;
}

// The first visible window whose title matches; empty when there is none yet.
std::string FindWindow(const std::string &title)
{
    std::string found = RunToEnd({ORVA_XDOTOOL, "search", "--onlyvisible", "--name", title},
                                 {"DISPLAY=" + Display()})
                            .out;
    return found.substr(0, found.find('\n'));
}

// Typed into the window as a user would: the window takes the keyboard focus (there is no
// window manager to activate it), then the keys go to the X server.
void PressKeys(const std::string &window, const std::string &keys)
{
    const std::string display = "DISPLAY=" + Display();
    REQUIRE(RunToEnd({ORVA_XDOTOOL, "windowfocus", "--sync", window}, {display}).status == 0);
    REQUIRE(RunToEnd({ORVA_XDOTOOL, "key", keys}, {display}).status == 0);
}

bool WaitFor(const std::function<bool()> &done)
{
    const auto limit = std::chrono::steady_clock::now() + WaitLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The folder's names, one line each, for comparing and for a failed check's message.
std::string ListingOf(const std::string &folder)
{
    std::string names;
    for (const std::string &name : Listing(folder))
        names += name + '\n';
    return names;
}

std::string WindowsPath(const std::string &path)
{
    std::string windows = "Z:" + path;
    for (char &c : windows)
        c = c == '/' ? '\\' : c;
    return windows;
}

// The demo data after one run of the Linux program.
const std::map<std::string, DataFixture::Rows> &LinuxResult()
{
    static const std::map<std::string, DataFixture::Rows> result = [] {
        DataFixture fixture;
        const std::string path = fixture.CreateDemo();
        const Outcome linux = RunToEnd({ORVA_LINUX_PROGRAM, "--unattended", "--no-backup", "--data-file", path});
        REQUIRE_MESSAGE(linux.status == 0, linux.err);
        return DataFixture::Dump(path);
    }();
    return result;
}

// One case's data file, the program beside the stand-in ORVA.exe, and the runs made on them.
class Installation {
public:
    explicit Installation(const Case &c) : case_(c)
    {
        const std::string program = c.program == Bitness::X86 ? ORVA_PROGRAM_X86 : ORVA_PROGRAM_X64;
        REQUIRE_MESSAGE(fs::exists(program), program, " is missing: make windows builds it");
        programPath_ = programs_.FilePath(fs::path(program).filename());
        fs::copy_file(program, programPath_);
        fs::copy_file(ORVA_STAND_IN, programs_.FilePath("ORVA.exe"));
        dataPath_ = data_.Folder() + "/ORVAData.mdb";
        if (c.route == Route::Sqlite) {
            data_.CreateDemo();
            rowsPath_ = dataPath_;
        } else {
            rowsPath_ = data_.CreateDemo("ORVAData.mdb.sqlite");
            // After the header, the rows file it was made with (see the test driver).
            const std::string header = std::string("\0\1\0\0Standard Jet DB\0", 20) + rowsPath_;
            WriteContent(dataPath_, header + std::string(2048 - header.size(), '\0'));
        }
        firstBytes_ = ContentOf(dataPath_);
        if (c.naming == Naming::Registry)
            Wine({"reg", "add", std::string(SettingKey) + "\\QLSData", "/v", "DataPath", "/t", "REG_SZ", "/d",
                  WindowsPath(dataPath_), "/f"});
    }

    ~Installation()
    {
        if (case_.naming == Naming::Registry)
            Wine({"reg", "delete", SettingKey, "/f"});
    }

    void Check(Run run)
    {
        const std::string before = ContentOf(dataPath_);
        const auto rowsBefore = DataFixture::Dump(rowsPath_);
        const std::string listingBefore = ListingOf(data_.Folder());
        switch (run) {
        case Run::DryRunWouldChange:
        case Run::DryRunNothing: {
            const Outcome dry = Patch({"--dry-run"});
            CHECK(dry.status == (run == Run::DryRunWouldChange ? 3 : 0));
            CHECK(ContentOf(dataPath_) == before);
            CHECK(DataFixture::Dump(rowsPath_) == rowsBefore);
            CHECK(ListingOf(data_.Folder()) == listingBefore);
            break;
        }
        case Run::Patch:
        case Run::Rerun: {
            const Outcome patch = Patch({"--unattended"});
            CHECK_MESSAGE(patch.status == 0, patch.out, patch.err);
            CHECK(patch.err.empty());
            if (run == Run::Rerun)
                CHECK(patch.out.find("rows changed 0: Patch 0613 was already applied; nothing was changed.")
                      != std::string::npos);
            else
                CHECK(patch.out.find("Patch applied successfully.") != std::string::npos);
            CheckPatched();
            break;
        }
        case Run::Locked: {
            const OtherProgram other(rowsPath_, OtherProgram::Lock::Writing);
            const Outcome locked = Patch({"--unattended"});
            CHECK(locked.status == 75); // try again later
            CHECK(locked.err.find("message ") != std::string::npos);
            CHECK(ContentOf(dataPath_) == before);
            CHECK(ListingOf(data_.Folder()) == listingBefore);
            break;
        }
        case Run::Killed: {
            TempFolder logs;
            const Started started = Start(Command({"--unattended"}), Environment(), logs.Path());
            const Outcome killed = Finish(started, [&] {
                return ContentOf(started.outPath).find("\nstep 20 ") != std::string::npos;
            });
            CHECK(killed.killed);
            CHECK(DataFixture::PatchHistoryRows(rowsPath_) == 0);
            CHECK(DataFixture::Dump(rowsPath_) != rowsBefore);
            break;
        }
        case Run::Window:
            ApplyAndExitInWindow();
            break;
        case Run::ThroughHardLink:
            SecondRunThroughHardLink();
            break;
        }
    }

private:
    // The program with options, told of the data file as the case names it, or by dataPath.
    std::vector<std::string> Command(std::vector<std::string> options, std::string dataPath = {}) const
    {
        std::vector<std::string> command = {ORVA_WINE, programPath_};
        command.insert(command.end(), options.begin(), options.end());
        if (dataPath.empty())
            dataPath = dataPath_;
        if (case_.naming != Naming::Registry) {
            command.push_back("--data-file");
            command.push_back(case_.naming == Naming::WindowsPath ? WindowsPath(dataPath) : dataPath);
        }
        return command;
    }

    std::vector<std::string> Environment() const
    {
        return {"WINEPREFIX=" + WineState() + "/prefix", "WINEDEBUG=-all", "LC_ALL=C.UTF-8",
                std::string("ODBCSYSINI=") + (case_.program == Bitness::X86 ? ORVA_ODBC_X86 : ORVA_ODBC_X64),
                "ODBCINSTINI=odbcinst.ini", "DISPLAY=" + Display(), "ORVA_PROBE_REPORT=" + probeReport()};
    }

    std::string probeReport() const { return programs_.FilePath("probe-report"); }

    Outcome Patch(const std::vector<std::string> &options) const { return RunToEnd(Command(options), Environment()); }

    void Wine(const std::vector<std::string> &arguments) const
    {
        std::vector<std::string> command = {ORVA_WINE};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const Outcome outcome = RunToEnd(command, Environment());
        REQUIRE_MESSAGE(outcome.status == 0, "wine ", arguments[0], ": ", outcome.err);
    }

    // The Linux program's rows, and beside them the copy of the file as it was first.
    void CheckPatched() const
    {
        CHECK(DataFixture::Dump(rowsPath_) == LinuxResult());
        CHECK(ContentOf(data_.Folder() + "/ORVAData-before-0613.mdb") == firstBytes_);
    }

    // The first run waits for the write lock another program holds; a second one, started
    // meanwhile through a hard link of the same file under another name, meets the lock of the
    // file's identity and leaves the file alone.
    void SecondRunThroughHardLink()
    {
        const std::string link = data_.Folder() + "/Other.mdb";
        fs::create_hard_link(dataPath_, link);
        const std::string before = ContentOf(dataPath_);
        const OtherProgram other(rowsPath_, OtherProgram::Lock::Writing);
        TempFolder logs;
        const Started first = Start(Command({"--unattended"}), Environment(), logs.Path());
        REQUIRE_MESSAGE(WaitFor([&] { return fs::exists(dataPath_ + ".lock"); }), "the first run took no lock");
        const Outcome second = RunToEnd(Command({"--unattended"}, link), Environment());
        const Outcome firstOutcome = Finish(first);
        CHECK_MESSAGE(second.status == 75, second.out, second.err);
        CHECK(second.err.find("The patch is already running on this data file.") != std::string::npos);
        CHECK(firstOutcome.status == 75); // the other program kept its write lock throughout
        CHECK(ContentOf(dataPath_) == before);
        CHECK(!fs::exists(link + ".lock"));
        fs::remove(link);
    }

    void ApplyAndExitInWindow()
    {
        TempFolder logs;
        const Started started = Start(Command({}), Environment(), logs.Path());
        std::string window;
        REQUIRE_MESSAGE(WaitFor([&] { return !(window = FindWindow(WindowTitle)).empty(); }),
                        "the patch window did not show");
        PressKeys(window, "alt+a");
        REQUIRE_MESSAGE(WaitFor([&] { return DataFixture::PatchHistoryRows(rowsPath_) == 1; }),
                        "Apply did not patch the data file");
        PressKeys(window, "Escape");
        std::string question;
        REQUIRE_MESSAGE(WaitFor([&] { return !(question = FindWindow(ExitQuestionTitle)).empty(); }),
                        "Exit asked nothing");
        PressKeys(question, "y");
        const Outcome outcome = Finish(started);
        CHECK(outcome.status == 0);
        // The patch program ends as soon as it has started ORVA.exe, which reports a moment later.
        CHECK_MESSAGE(WaitFor([&] { return !ContentOf(probeReport()).empty(); }), "ORVA.exe was not started");
        CHECK(ContentOf(probeReport()) == "2"); // SW_SHOWMINIMIZED
        CheckPatched();
    }

    const Case &case_;
    TempFolder programs_;
    DataFixture data_;
    std::string programPath_;
    std::string dataPath_;
    std::string rowsPath_;
    std::string firstBytes_;
};

} // namespace

TEST_CASE("the Windows programs under Wine")
{
    for (const Case &c : Cases) {
        SUBCASE(c.name)
        {
            Installation installation(c);
            for (const Run run : c.runs) {
                INFO("run: ", NameOf(run));
                installation.Check(run);
            }
        }
    }
}
