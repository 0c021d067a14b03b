// The Windows programs whole, under Wine: the x86 program unchanged (and one unattended run of
// the x64 one), on real data files: SQLite files through the SQLite engine built into the
// program, Access files through Windows' ODBC calls, which Wine hands to the host's driver
// manager and from there to the tests' own ODBC driver (odbcdriver/). One table of cases; each
// is a data file and the runs made on it in turn, each run checked against the Linux program's
// result on the same data.
#include "foundation/Text.h"
#include "support/DataFixture.h"
#include "support/Files.h"
#include "support/LogRecords.h"
#include "support/OtherProgram.h"
#include "support/TempFolder.h"
#include "support/Unwritable.h"
#include "support/ValuePrinting.h"

#include <doctest/doctest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

enum class Bitness { X86, X64 };
// How the rows are stored: a SQLite data file, or a file with the Access header whose rows the
// test driver serves from the SQLite file "<file>.sqlite" beside it (a copy of the file gets a
// copy of those rows), answering as the Access driver does. There a table's columns are typed
// as in Access (Text of a length, Memo) and a Date/Time is held in the driver's form.
enum class Route { Sqlite, Access };
// How the program is told of the data file: by a drive path (Z:\...), a Unix path, the
// registry's DataPath, a share's path (\\server\share\..., which Wine serves from its
// dosdevices/unc folder), or a path taken letter for letter (\\?\UNC\..., \\?\Z:\...).
enum class Naming { WindowsPath, UnixPath, Registry, Share, VerbatimShare, VerbatimDrive };
enum class Run {
    DryRunWouldChange, // exit 3, nothing written
    DryRunNothing,     // exit 0, nothing written
    Patch,             // the Linux program's result, with the backup of the first bytes
    Rerun,             // the same, and nothing more changed
    Locked,            // another program holds the write lock: exit 75, nothing written, no copy
    HeldAtStart,       // held whole at start for longer than a write waits: 75 all the same
    ReadOnly,          // the file cannot be written: exit 77, nothing written, no copy
    DryRunReadOnly,    // the same for a dry run
    Killed,            // killed amid the steps: no history row
    Window,            // Apply pressed, then Exit answered Yes: ORVA.exe started minimized
    // A second run while the first works, through another name of the file: exit 75, nothing written.
    ThroughHardLink,     // a hard link beside it
    ThroughSymbolicLink, // a symbolic link in another folder
    ThroughLinkedFolder, // another folder that leads to the file's folder, as a junction does
    CheckNotPatched,     // /check: exit 3, nothing written, nothing made beside the file
    CheckPatched,        // /check: exit 0, the same
    CheckWhileRead,      // /check while another program reads the file: exit 0, the same
    NoDriver,            // only the other bitness's Access driver: exit 69, with and without its
                         // registry key, which decides whether the other program is named
    LogRefused,          // /log on a share that cannot be reached, or naming a folder: exit 73,
                         // nothing read or written
};

const char *NameOf(Run run)
{
    static const char *const names[] = {"dry run (would change)", "dry run (nothing to change)", "patch", "re-run",
                                        "locked", "held at start", "read-only", "dry run (read-only)",
                                        "killed", "window", "through a hard link", "through a symbolic link",
                                        "through a linked folder", "check (not patched)", "check (patched)",
                                        "check (while read)", "no driver", "log refused"};
    return names[static_cast<int>(run)];
}

// The demo data file as files from the field differ from it: SQL run on its rows.
struct Variant {
    const char *name;
    const char *change;
};

const Variant Demo = {"the demo file", ""};
// As files converted from another database often are.
const Variant KeylessPanelsWithUsDates = {
    "panels without a key, dates as US text in a date column, TEXT columns without a length",
    "CREATE TABLE Converted (panelcode TEXT, description TEXT, lastupdated DATE, DBVersion TEXT);"
    "INSERT INTO Converted SELECT panelcode, description, '01/01/2010', DBVersion FROM Panels;"
    "DROP TABLE Panels; ALTER TABLE Converted RENAME TO Panels;"};
const Variant TimesOfDay = {"dates as ISO text with a time of day",
                            "UPDATE Panels SET lastupdated = lastupdated || ' 14:30:05';"
                            "UPDATE updates SET Date = Date || ' 08:00:00';"};
const Variant KeylessLongNotes = {
    "notes over 255 characters in tables without a key",
    "CREATE TABLE Notes (ID INTEGER, Comment MEMO);"
    "INSERT INTO Notes SELECT ID, Comment || replace(hex(zeroblob(60)), '00', ' Réunion, Curaçao') FROM TLWINFO;"
    "DROP TABLE TLWINFO; ALTER TABLE Notes RENAME TO TLWINFO;"
    "CREATE TABLE Keyless (panelcode VARCHAR(10), description MEMO, lastupdated DATETIME, DBVersion VARCHAR(10));"
    "INSERT INTO Keyless SELECT * FROM Panels; DROP TABLE Panels; ALTER TABLE Keyless RENAME TO Panels;"};
const Variant UsDatesInText = {"panel dates as US text in a Text column",
                               "CREATE TABLE Typed (panelcode VARCHAR(10) NOT NULL PRIMARY KEY, description MEMO, "
                               "lastupdated VARCHAR(10), DBVersion VARCHAR(10));"
                               "INSERT INTO Typed SELECT panelcode, description, '01/01/2010', DBVersion FROM Panels;"
                               "DROP TABLE Panels; ALTER TABLE Typed RENAME TO Panels;"};
const Variant NamesOutsideAscii = {"taxa and notes named outside ASCII",
                                   "UPDATE TLWBASE SET TAXA = 'Prévotella ŝpecies ★' WHERE ID = 34;"
                                   "UPDATE TLWINFO SET Comment = 'Isolé à Curaçao; 東京 ✓' WHERE ID = 31;"};

struct Case {
    const char *name;
    Bitness program;
    Route route;
    Naming naming;
    std::vector<Run> runs;
    Variant data = Demo;
    // The data file's folder, under a temporary one.
    const char *folder = "ORVA";
};

const std::vector<Run> WholePatch = {Run::DryRunWouldChange, Run::Patch, Run::Rerun, Run::DryRunNothing};

const Case Cases[] = {
    {"SQLite file by its Windows path: dry run, patch, re-run, dry run", Bitness::X86, Route::Sqlite,
     Naming::WindowsPath, WholePatch},
    {"Access file by its Windows path: dry run, patch, re-run, dry run", Bitness::X86, Route::Access,
     Naming::WindowsPath, WholePatch},
    // The same whole patch on each kind of data file, by either route.
    {"SQLite file, panels without a key and dates as US text", Bitness::X86, Route::Sqlite, Naming::WindowsPath,
     WholePatch, KeylessPanelsWithUsDates},
    {"SQLite file, dates with a time of day", Bitness::X86, Route::Sqlite, Naming::WindowsPath, WholePatch,
     TimesOfDay},
    {"SQLite file, long notes in tables without a key", Bitness::X86, Route::Sqlite, Naming::WindowsPath,
     WholePatch, KeylessLongNotes},
    {"SQLite file, names outside ASCII", Bitness::X86, Route::Sqlite, Naming::WindowsPath, WholePatch,
     NamesOutsideAscii},
    {"Access file, dates with a time of day", Bitness::X86, Route::Access, Naming::WindowsPath, WholePatch,
     TimesOfDay},
    {"Access file, long notes in tables without a key", Bitness::X86, Route::Access, Naming::WindowsPath,
     WholePatch, KeylessLongNotes},
    {"Access file, panel dates as US text in a Text column", Bitness::X86, Route::Access, Naming::WindowsPath,
     WholePatch, UsDatesInText},
    {"Access file, names outside ASCII", Bitness::X86, Route::Access, Naming::WindowsPath, WholePatch,
     NamesOutsideAscii},
    {"Access file in a folder named with letters outside ASCII, ';', '=' and braces", Bitness::X86, Route::Access,
     Naming::WindowsPath, {Run::Patch}, Demo, "Labor Müller; Proben {2013}=ÅÄÖ"},
    {"SQLite file by its Unix path, held by another program, then free", Bitness::X86, Route::Sqlite,
     Naming::UnixPath, {Run::Locked, Run::Patch}},
    {"a run killed amid the steps, checked, then run again", Bitness::X86, Route::Sqlite, Naming::WindowsPath,
     {Run::Killed, Run::CheckNotPatched, Run::Patch, Run::CheckPatched}},
    {"the data file named by DataPath in the registry", Bitness::X86, Route::Sqlite, Naming::Registry, {Run::Patch}},
    {"the window: Apply, then Exit starting ORVA", Bitness::X86, Route::Sqlite, Naming::WindowsPath, {Run::Window}},
    {"the 64-bit program", Bitness::X64, Route::Sqlite, Naming::WindowsPath, {Run::Patch}},
    {"SQLite file held whole at start, let go only after the wait", Bitness::X86, Route::Sqlite,
     Naming::WindowsPath, {Run::HeldAtStart, Run::Patch}},
    {"SQLite file that cannot be written: patch, dry run, then writable", Bitness::X86, Route::Sqlite,
     Naming::WindowsPath, {Run::ReadOnly, Run::DryRunReadOnly, Run::Patch}},
    {"a folder named with letters outside ASCII and a ';'", Bitness::X86, Route::Sqlite, Naming::WindowsPath,
     {Run::DryRunWouldChange, Run::Patch, Run::Rerun}, Demo, "Größe; Ørva ½ 微生物"},
    {"SQLite file on a share, \\\\server\\share\\...", Bitness::X86, Route::Sqlite, Naming::Share,
     {Run::DryRunWouldChange, Run::Patch, Run::Rerun}},
    {"SQLite file on a share, \\\\?\\UNC\\...", Bitness::X86, Route::Sqlite, Naming::VerbatimShare,
     {Run::DryRunWouldChange, Run::Patch}},
    {"SQLite file by its drive path taken letter for letter, \\\\?\\Z:\\...", Bitness::X86, Route::Sqlite,
     Naming::VerbatimDrive, {Run::Patch}},
    {"one patch at a time, whatever name reaches the file", Bitness::X86, Route::Sqlite, Naming::WindowsPath,
     {Run::ThroughHardLink, Run::Patch}},
    // What a run leaves on an Access file, where the rows go through the driver.
    {"Access file held by another program, then free", Bitness::X86, Route::Access, Naming::WindowsPath,
     {Run::Locked, Run::Patch}},
    {"Access file held whole at start, let go only after the wait", Bitness::X86, Route::Access,
     Naming::WindowsPath, {Run::HeldAtStart, Run::Patch}},
    {"Access file: a run killed amid the steps, then run again", Bitness::X86, Route::Access, Naming::WindowsPath,
     {Run::Killed, Run::Patch}},
    {"Access file that cannot be written: patch, dry run, then writable", Bitness::X86, Route::Access,
     Naming::WindowsPath, {Run::ReadOnly, Run::DryRunReadOnly, Run::Patch}},
    {"Access file: one patch at a time, whatever name reaches the file", Bitness::X86, Route::Access,
     Naming::WindowsPath, {Run::ThroughHardLink, Run::ThroughSymbolicLink, Run::ThroughLinkedFolder, Run::Patch}},
    {"SQLite file reached through a symbolic link or a linked folder: one patch at a time", Bitness::X86,
     Route::Sqlite, Naming::WindowsPath, {Run::ThroughSymbolicLink, Run::ThroughLinkedFolder, Run::Patch}},
    {"checks of a SQLite file: fresh, patched, patched while the compendium reads it", Bitness::X86, Route::Sqlite,
     Naming::WindowsPath, {Run::CheckNotPatched, Run::Patch, Run::CheckPatched, Run::CheckWhileRead}},
    {"checks of an Access file: fresh, patched", Bitness::X86, Route::Access, Naming::WindowsPath,
     {Run::CheckNotPatched, Run::Patch, Run::CheckPatched}},
    {"the 64-bit program where only the 32-bit Access driver is installed", Bitness::X64, Route::Access,
     Naming::WindowsPath, {Run::NoDriver}},
    {"the 32-bit program where only the 64-bit Access driver is installed", Bitness::X86, Route::Access,
     Naming::WindowsPath, {Run::NoDriver}},
    {"a log file that cannot be opened", Bitness::X86, Route::Sqlite, Naming::WindowsPath, {Run::LogRefused}},
};

// The share that Wine serves from its dosdevices/unc folder.
const char *const ShareServer = "orvaserver";
const char *const ShareName = "orva share";
// Longer than a write waits for a held file, so that a program that waited at each statement
// would patch once the file is let go.
constexpr auto HeldFor = std::chrono::seconds(10);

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
        // A kill that waits for a line comes right after it: the steps that follow take
        // a millisecond or two each.
        std::this_thread::sleep_for(std::chrono::milliseconds(untilDone ? 1 : 20));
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

// The records of a Windows program's output (its lines end in CR LF), each read by the README's
// grammar; a line that breaks it fails the case.
std::vector<ParsedRecord> RecordsOf(const std::string &out)
{
    std::vector<ParsedRecord> records;
    for (const std::string &line : Split(out, "\r\n")) {
        if (line.empty())
            continue;
        const std::optional<ParsedRecord> record = ParseRecord(line);
        CHECK_MESSAGE(record, line);
        if (record)
            records.push_back(*record);
    }
    return records;
}

// The values of every record of that name, one after another.
std::vector<std::string> ValuesOf(const std::vector<ParsedRecord> &records, const std::string &name)
{
    std::vector<std::string> values;
    for (const ParsedRecord &record : records) {
        if (record.name == name) {
            const std::vector<std::string> own = record.Values();
            values.insert(values.end(), own.begin(), own.end());
        }
    }
    return values;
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

// The rows of the Access route's file: the demo's columns typed as in Access (short texts of
// a length, notes as Memo), then the variant's change, then each Date/Time in the driver's form.
std::string AccessRowsSql(const std::string &change)
{
    std::string sql = DataFixture::DemoSql();
    const std::pair<const char *, const char *> typed[] = {
        {"TAXA TEXT", "TAXA VARCHAR(60)"},           {"Comment TEXT", "Comment MEMO"},
        {"panelcode TEXT", "panelcode VARCHAR(10)"}, {"description TEXT", "description VARCHAR(100)"},
        {"DBVersion TEXT", "DBVersion VARCHAR(10)"}, {"Reason TEXT", "Reason VARCHAR(50)"},
    };
    for (const auto &[from, to] : typed)
        sql = ReplaceAll(sql, from, to);
    return sql + change
        + "UPDATE Panels SET lastupdated = strftime('%Y-%m-%d %H:%M:%S.000', lastupdated)"
          " WHERE typeof(lastupdated) = 'text' AND strftime('%Y', lastupdated) IS NOT NULL"
          " AND (SELECT type FROM pragma_table_info('Panels') WHERE name = 'lastupdated') LIKE '%DATE%';"
          "UPDATE updates SET Date = strftime('%Y-%m-%d %H:%M:%S.000', Date);";
}

// The data file of the case in folder, made afresh: its path and the path of the file that holds
// its rows.
std::pair<std::string, std::string> MakeDataFile(const Case &c, const std::string &folder)
{
    const std::string dataPath = folder + "/ORVAData.mdb";
    if (c.route == Route::Sqlite) {
        DataFixture::Execute(dataPath, DataFixture::DemoSql() + c.data.change);
        return {dataPath, dataPath};
    }
    const std::string rowsPath = dataPath + ".sqlite";
    DataFixture::Execute(rowsPath, AccessRowsSql(c.data.change));
    // After the header, the rows file it was made with (see the test driver).
    const std::string header = std::string("\0\1\0\0Standard Jet DB\0", 20) + rowsPath;
    WriteContent(dataPath, header + std::string(2048 - header.size(), '\0'));
    return {dataPath, rowsPath};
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
        dataFolder_ = data_.Path() + '/' + c.folder;
        fs::create_directories(fs::u8path(dataFolder_));
        std::tie(dataPath_, rowsPath_) = MakeDataFile(c, dataFolder_);
        firstBytes_ = ContentOf(dataPath_);
        linuxResult_ = LinuxResult();
        if (c.naming == Naming::Registry)
            Wine({"reg", "add", std::string(SettingKey) + "\\QLSData", "/v", "DataPath", "/t", "REG_SZ", "/d",
                  WindowsPath(dataPath_), "/f"});
        if (OnShare()) {
            fs::create_directories(ShareServerFolder());
            // A share left by a test run that was stopped goes first.
            fs::remove(ShareServerFolder() + "/" + ShareName);
            fs::create_directory_symlink(dataFolder_, ShareServerFolder() + "/" + ShareName);
        }
    }

    ~Installation()
    {
        if (case_.naming == Naming::Registry)
            Wine({"reg", "delete", SettingKey, "/f"});
        if (OnShare())
            fs::remove(ShareServerFolder() + "/" + ShareName);
    }

    void Check(Run run)
    {
        const std::string before = ContentOf(dataPath_);
        const auto rowsBefore = DataFixture::Dump(rowsPath_);
        const std::string listingBefore = ListingOf(dataFolder_);
        switch (run) {
        case Run::DryRunWouldChange:
        case Run::DryRunNothing: {
            const Outcome dry = Patch({"--dry-run"});
            CHECK(dry.status == (run == Run::DryRunWouldChange ? 3 : 0));
            CHECK(ContentOf(dataPath_) == before);
            CHECK(DataFixture::Dump(rowsPath_) == rowsBefore);
            CHECK(ListingOf(dataFolder_) == listingBefore);
            break;
        }
        case Run::Patch:
        case Run::Rerun: {
            const Outcome patch = Patch({"--unattended"});
            CHECK_MESSAGE(patch.status == 0, patch.out, patch.err);
            CHECK(patch.err.empty());
            // Every record reads back by the README's grammar, with the paths as the program was
            // given them, a share's included, and the copy beside the data file in the same form.
            const std::vector<ParsedRecord> records = RecordsOf(patch.out);
            CHECK(ValuesOf(records, "data-file") == std::vector<std::string>{DataFileNamed()});
            REQUIRE(!records.empty());
            CHECK(records.back().name == "result");
            CHECK(records.back().Field("data-file") == DataFileNamed());
            if (run == Run::Patch) {
                const std::vector<std::string> backups = ValuesOf(records, "backup");
                REQUIRE(backups.size() == 1);
                CHECK(records.back().Field("backup") == backups.front());
                // Named as the data file is, or, where Wine finds a share's folder through its
                // link, by that folder's drive path.
                CHECK_MESSAGE((backups.front() == BackupNamed()
                               || backups.front() == WindowsPath(dataFolder_ + "/ORVAData-before-0613.mdb")),
                              backups.front());
            }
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
            CHECK(ListingOf(dataFolder_) == listingBefore);
            break;
        }
        case Run::HeldAtStart: {
            auto other = std::make_unique<OtherProgram>(rowsPath_, OtherProgram::Lock::Exclusive);
            std::thread letGo([&other] {
                std::this_thread::sleep_for(HeldFor);
                other.reset();
            });
            const Outcome held = Patch({"--unattended"});
            letGo.join();
            CHECK_MESSAGE(held.status == 75, held.out, held.err); // try again later
            CHECK(held.err.find("Error : 3045 The data file is in use by another program") != std::string::npos);
            CHECK(ContentOf(dataPath_) == before);
            CHECK(ListingOf(dataFolder_) == listingBefore);
            break;
        }
        case Run::ReadOnly:
        case Run::DryRunReadOnly: {
            const Unwritable readOnly(dataPath_);
            const Outcome refused = Patch({run == Run::ReadOnly ? "--unattended" : "--dry-run"});
            CHECK_MESSAGE(refused.status == 77, refused.out, refused.err); // fix the permissions
            CHECK(refused.err.find("Error : 3027 The data file or its folder cannot be written") != std::string::npos);
            CHECK(ContentOf(dataPath_) == before);
            CHECK(ListingOf(dataFolder_) == listingBefore);
            break;
        }
        case Run::Killed: {
            TempFolder logs;
            const Started started = Start(Command({"--unattended"}), Environment(), logs.Path());
            const Outcome killed = Finish(started, [&] {
                return ContentOf(started.outPath).find("\nstep 3 ") != std::string::npos;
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
        case Run::ThroughSymbolicLink:
        case Run::ThroughLinkedFolder:
            SecondRunThrough(run);
            break;
        case Run::CheckNotPatched:
        case Run::CheckPatched:
        case Run::CheckWhileRead: {
            std::unique_ptr<OtherProgram> compendium;
            if (run == Run::CheckWhileRead)
                compendium = std::make_unique<OtherProgram>(rowsPath_, OtherProgram::Lock::Reading);
            const Outcome check = Patch({"/check"});
            const bool patched = run != Run::CheckNotPatched;
            CHECK_MESSAGE(check.status == (patched ? 0 : 3), check.out, check.err);
            CHECK(check.out.find(patched ? "result outcome=patched exit=0 " : "result outcome=not-patched exit=3 ")
                  != std::string::npos);
            CHECK(check.err.empty());
            CHECK(ContentOf(dataPath_) == before);
            CHECK(DataFixture::Dump(rowsPath_) == rowsBefore);
            CHECK(ListingOf(dataFolder_) == listingBefore);
            break;
        }
        case Run::NoDriver:
            WithoutDriver();
            break;
        case Run::LogRefused:
            for (const std::string &log : {std::string("\\\\nosuchserver\\share\\x.log"), WindowsPath(dataFolder_)}) {
                INFO("log: ", log);
                const Outcome refused = Patch({"/S", "/log", log});
                CHECK_MESSAGE(refused.status == 73, refused.out, refused.err);
                CHECK(refused.out.empty());
                CHECK(refused.err.find("log-file refused ") != std::string::npos);
                CHECK(DataFixture::Dump(rowsPath_) == rowsBefore);
                CHECK(ListingOf(dataFolder_) == listingBefore);
            }
            break;
        }
    }

private:
    // The program with options, told of the data file as the case names it, or by dataPath.
    // With otherName, the data file is named by that other name of it, in Windows' terms.
    std::vector<std::string> Command(std::vector<std::string> options, const std::string &otherName = {}) const
    {
        std::vector<std::string> command = {ORVA_WINE, programPath_};
        command.insert(command.end(), options.begin(), options.end());
        if (case_.naming == Naming::Registry)
            return command;
        command.push_back("--data-file");
        if (!otherName.empty())
            command.push_back(WindowsPath(otherName));
        else
            command.push_back(case_.naming == Naming::UnixPath ? dataPath_ : DataFileNamed());
        return command;
    }

    // The data file's path in Windows' terms, as the program is given it and names it.
    std::string DataFileNamed() const
    {
        const std::string onShare = std::string("\\\\") + ShareServer + "\\" + ShareName + "\\ORVAData.mdb";
        switch (case_.naming) {
        case Naming::Share:
            return onShare;
        case Naming::VerbatimShare:
            return "\\\\?\\UNC" + onShare.substr(1);
        case Naming::VerbatimDrive:
            return "\\\\?\\" + WindowsPath(dataPath_);
        default:
            return WindowsPath(dataPath_);
        }
    }

    // The copy made before the first write, named as the data file is.
    std::string BackupNamed() const
    {
        const std::string named = DataFileNamed();
        return named.substr(0, named.size() - std::string("ORVAData.mdb").size()) + "ORVAData-before-0613.mdb";
    }

    bool OnShare() const { return case_.naming == Naming::Share || case_.naming == Naming::VerbatimShare; }

    static std::string ShareServerFolder() { return WineState() + "/prefix/dosdevices/unc/" + ShareServer; }

    // With drivers, another driver list in place of the one of the program's bitness.
    std::vector<std::string> Environment(const std::string &drivers = {}) const
    {
        return {"WINEPREFIX=" + WineState() + "/prefix", "WINEDEBUG=-all", "LC_ALL=C.UTF-8",
                !drivers.empty() ? drivers
                                 : std::string("ODBCSYSINI=") + (case_.program == Bitness::X86 ? ORVA_ODBC_X86 : ORVA_ODBC_X64),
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

    // The rows the Linux program leaves on the same data file, made afresh beside this one and
    // reached the same way: a SQLite file through SQLite's engine, an Access file through the
    // test driver's Access route.
    std::map<std::string, DataFixture::Rows> LinuxResult() const
    {
        TempFolder linuxData;
        const std::string folder = linuxData.Path() + '/' + case_.folder;
        fs::create_directory(folder);
        const auto [dataPath, rowsPath] = MakeDataFile(case_, folder);
        const Outcome linux = RunToEnd({ORVA_LINUX_PROGRAM, "--unattended", "--no-backup", "--data-file", dataPath},
                                       {"LC_ALL=C.UTF-8", std::string("ODBCSYSINI=") + ORVA_ODBC_X64,
                                        "ODBCINSTINI=odbcinst.ini"});
        REQUIRE_MESSAGE(linux.status == 0, linux.out, linux.err);
        return DataFixture::Dump(rowsPath);
    }

    // The Linux program's rows, and beside them the copy of the file as it was first.
    void CheckPatched() const
    {
        CHECK(DataFixture::Dump(rowsPath_) == linuxResult_);
        CHECK(ContentOf(dataFolder_ + "/ORVAData-before-0613.mdb") == firstBytes_);
    }

    // The first run waits for the write lock another program holds; a second one, started
    // meanwhile through another name of the same file, meets the lock of the file's identity
    // and leaves the file alone.
    void SecondRunThrough(Run run)
    {
        TempFolder elsewhere;
        std::string link = dataFolder_ + "/Other.mdb";
        if (run == Run::ThroughHardLink) {
            fs::create_hard_link(dataPath_, link);
        } else if (run == Run::ThroughSymbolicLink) {
            link = elsewhere.FilePath("ORVAData.mdb");
            fs::create_symlink(dataPath_, link);
        } else {
            fs::create_directory_symlink(dataFolder_, elsewhere.FilePath("Linked"));
            link = elsewhere.FilePath("Linked") + "/ORVAData.mdb";
        }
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
        if (run == Run::ThroughHardLink)
            fs::remove(link);
    }

    // The driver list of the other bitness only: the driver manager cannot load its driver. The
    // other bitness's driver is named in the registry's view of that bitness, or not at all
    // (Wine copies the drivers a program's driver manager lists into the registry view of that
    // program's bitness as it starts one, so the view is cleared first).
    void WithoutDriver()
    {
        const bool x64 = case_.program == Bitness::X64;
        const std::string otherDrivers = std::string("ODBCSYSINI=") + (x64 ? ORVA_ODBC_X86 : ORVA_ODBC_X64);
        const std::string view = x64 ? "/reg:32" : "/reg:64";
        const auto driverKey = [](const std::string &name) {
            return "HKLM\\Software\\ODBC\\ODBCINST.INI\\" + name;
        };
        for (const char *name : {"Microsoft Access Driver (*.mdb, *.accdb)", "Microsoft Access Driver (*.mdb)"})
            RunToEnd({ORVA_WINE, "reg", "delete", driverKey(name), view, "/f"}, Environment());
        const std::string before = ContentOf(dataPath_);
        for (const bool registered : {false, true}) {
            INFO("the other driver registered: ", registered);
            if (registered)
                Wine({"reg", "add", driverKey("Microsoft Access Driver (*.mdb)"), view, "/f"});
            const Outcome outcome = RunToEnd(Command({"/check"}), Environment(otherDrivers));
            if (registered)
                Wine({"reg", "delete", driverKey("Microsoft Access Driver (*.mdb)"), view, "/f"});
            CHECK_MESSAGE(outcome.status == 69, outcome.out, outcome.err);
            const std::string bits = x64 ? "64-bit" : "32-bit";
            CHECK(outcome.out.find("result outcome=no-driver exit=69 ") != std::string::npos);
            CHECK(outcome.out.find("reason=\"no " + bits + " Microsoft Access ODBC driver is installed") != std::string::npos);
            CHECK(outcome.err.find("this " + bits + " program needs the " + bits + " Microsoft Access ODBC driver")
                  != std::string::npos);
            const std::string other = x64 ? "use the x86 program" : "use the x64 program";
            CHECK((outcome.out.find(other) != std::string::npos) == registered);
            CHECK((outcome.err.find(other) != std::string::npos) == registered);
            CHECK(ContentOf(dataPath_) == before);
        }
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
    TempFolder data_;
    std::string programPath_;
    std::string dataFolder_;
    std::string dataPath_;
    std::string rowsPath_;
    std::string firstBytes_;
    std::map<std::string, DataFixture::Rows> linuxResult_;
};

} // namespace

TEST_CASE("the Windows programs under Wine")
{
    for (const Case &c : Cases) {
        SUBCASE(c.name)
        {
            Installation installation(c);
            for (const Run run : c.runs) {
                INFO("run: ", std::string(NameOf(run)));
                installation.Check(run);
            }
        }
    }
}
