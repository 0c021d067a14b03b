// The data file's ODBC engine, the one that reaches Access files, driven for real through the
// driver manager and the SQLite ODBC driver: it opens SQLite data files through ODBC, and
// every result is held against the SQLite engine's. No Access driver is installed here, so
// Access files meet the "driver missing" path.
#include "datafile/CompendiumTables.h"
#include "datafile/DataFile.h"
#include "datafile/Transaction.h"
#include "datafile/DataFileFormat.h"
#include "datafile/EngineError.h"
#include "datafile/OdbcEngine.h"
#include "datafile/Recordset.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"
#include "edits/UpdateHistory.h"
#include "foundation/RunError.h"
#include "foundation/Text.h"
#include "patch0613/PatchContent.h"
#include "patchengine/ApplyPatch.h"
#include "patchengine/PatchLog.h"
#include "support/DataFixture.h"
#include "support/EditRecording.h"
#include "support/FailureOf.h"
#include "support/Files.h"
#include "support/OtherProgram.h"
#include "support/ValuePrinting.h"

#include <doctest/doctest.h>
#include <sqlite3.h>

#include <clocale>
#include <filesystem>

using CompendiumTables::SelectAll;
using CompendiumTables::SelectById;
using CompendiumTables::SelectByName;
using CompendiumTables::SelectPanel;

namespace fs = std::filesystem;

namespace {

// The driver manager converts the W functions' text for a driver without them (as Debian's
// SQLite ODBC driver is) by the program's locale, which the desktop program takes from its
// environment at start.
const bool LocaleFromEnvironment = std::setlocale(LC_ALL, "") != nullptr;

// As the SQLite ODBC driver registers itself with the driver manager.
const std::string SqliteDriver = "SQLite3";
// The exact open failure text expected for a file with a Jet or ACE header; OpenFailure must match
// it word for word.
const std::string NoAccessDriver =
    "Access data file (Jet/ACE) recognised, but no Microsoft Access ODBC driver is installed";

// Which engine opens the file. The ODBC engine reaches a SQLite file only because OpenWith sets
// SQLite drivers for it, so one file can be read both ways.
enum class Through { Sqlite, Odbc };
// Loops over this array run each check once per engine, the SQLite engine first.
const Through BothEngines[] = {Through::Sqlite, Through::Odbc};

std::string NameOf(Through engine)
{
    return engine == Through::Sqlite ? "SQLite engine" : "ODBC engine";
}

// A locked file fails a write through the driver within a second or two, not after the
// driver's own 100 seconds.
OdbcDrivers SqliteThroughOdbc(std::vector<std::string> drivers = {SqliteDriver})
{
    // The drivers are tried in the order given. By default it is the registered SQLite driver
    // alone; a case can pass missing names first to test the fallback.
    OdbcDrivers sqlite{std::move(drivers), "Database", "SQLite ODBC driver", "Timeout=1000;"};
    sqlite.datesAsText = true; // the SQLite ODBC driver has no date type of its own
    return sqlite;
}

std::unique_ptr<DataFile> OpenWith(Through engine, const std::string &path)
{
    // A new DataFile each time, owned by the caller through the unique_ptr. With Through::Sqlite
    // no drivers are set and the file opens by its own engine.
    auto file = std::make_unique<DataFile>();
    if (engine == Through::Odbc)
        file->SetOdbcDrivers(DataFileFormat::SQLite, SqliteThroughOdbc());
    file->SetDataPath(path);
    file->OpenDataFile();
    // Attaches the engine's name and the open failure text to the REQUIRE below, so a file that
    // will not open says why.
    INFO(NameOf(engine), ": ", file->OpenFailure());
    REQUIRE(file->IsOpen());
    return file;
}

// A file whose header text stands at byte at, behind Jet's own first bytes where they fit.
std::string WithHeader(const std::string &text, std::size_t at)
{
    // Example: at 4 gives the bytes 0, 1, 0, 0, then the text from byte 4, then 201 zero bytes. At
    // 0 the text starts the file. At 5 the same four bytes come first, then one zero byte before
    // the text.
    std::string bytes(at, '\0');
    if (at >= 4)
        bytes.replace(0, 4, std::string("\0\1\0\0", 4));
    return bytes + text + std::string(201, '\0');
}

// The tables cover a key and no key, a Null ID, an ID of 40000, twin names, quotes and
// apostrophes, a column name with a letter outside ASCII, and a notes table declared as GKMInfo
// while the edits name GKMINFO.
const char *const Panel = R"sql(
CREATE TABLE TLWBASE (ID INTEGER NOT NULL PRIMARY KEY, TAXA TEXT, "àGLU" DOUBLE, FREQ SMALLINT);
INSERT INTO TLWBASE VALUES (1, 'B. capillosus', 10.5, 100);
INSERT INTO TLWBASE VALUES (2, 'B. caccae', 20, 100);
INSERT INTO TLWBASE VALUES (3, 'Say "hi"', 30, 100);
INSERT INTO TLWBASE VALUES (4, 'O''Brien', 40, NULL);
INSERT INTO TLWBASE VALUES (40000, 'Too big', 50, 100);
CREATE TABLE TLWINFO (ID INTEGER NOT NULL PRIMARY KEY, Comment TEXT);
INSERT INTO TLWINFO VALUES (1, 'Gram-negative rod.');
INSERT INTO TLWINFO VALUES (2, NULL);
INSERT INTO TLWINFO VALUES (3, 'Three.');
CREATE TABLE GKMBASE (ID INTEGER, Taxa TEXT, ADH DOUBLE);
INSERT INTO GKMBASE VALUES (1, 'Old name', NULL);
INSERT INTO GKMBASE VALUES (5, 'Twin', 1);
INSERT INTO GKMBASE VALUES (6, 'Twin', 2);
INSERT INTO GKMBASE VALUES (NULL, 'No id', 3);
CREATE TABLE GKMInfo (ID INTEGER, Comment TEXT);
INSERT INTO GKMInfo VALUES (1, 'One.');
INSERT INTO GKMInfo VALUES (5, 'Five.');
CREATE TABLE Panels (panelcode TEXT NOT NULL PRIMARY KEY, lastupdated DATETIME, DBVersion TEXT);
INSERT INTO Panels VALUES ('QD', '2012-11-05', '6.12');
INSERT INTO Panels VALUES ('TLW', '2012-11-05', '6.12');
CREATE TABLE updates (ID INTEGER PRIMARY KEY AUTOINCREMENT, Date DATETIME, Minor SMALLINT, Build SMALLINT, Reason TEXT);
INSERT INTO updates (Date, Minor, Build, Reason) VALUES ('2012-11-05', 0, 735, 'Patch 1112');
)sql";

// Rows the test changes behind the recordset's back: one table with a key, one without. The
// SQLite ODBC driver reports VARCHAR as a text and TEXT as a long text, as the Access driver
// reports Text and Memo.
const char *const SharedRows = R"sql(
CREATE TABLE Keyed (ID INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(60), Note TEXT, Day DATETIME);
INSERT INTO Keyed VALUES (1, 'one', 'n', '2012-11-05');
INSERT INTO Keyed VALUES (2, 'two', NULL, NULL);
CREATE TABLE Plain (ID INTEGER, Name VARCHAR(60), Note TEXT, Day DATETIME);
INSERT INTO Plain VALUES (1, 'one', 'n', '2012-11-05');
INSERT INTO Plain VALUES (2, 'two', NULL, NULL);
INSERT INTO Plain VALUES (3, 'twin', 'n', NULL);
INSERT INTO Plain VALUES (3, 'twin', 'n', NULL);
)sql";

// "number place: description" of each failure reported.
std::vector<std::string> Told(const RecordingFailures &failures)
{
    std::vector<std::string> told;
    for (const auto &failure : failures.reported)
        told.push_back(std::to_string(failure.number) + ' ' + failure.place + ": " + failure.description);
    return told;
}

// What one edit did to a fresh copy of the panel file.
struct EditOutcome {
    // Left at its default by the history edit, which copies an EditResult no edit filled.
    TaxonLookup taxon;
    NoteOutcome note = NoteOutcome::Untouched;
    int rowsChanged = 0;
    // Filled only by the history edit, which runs twice, giving two outcomes in order; the other
    // edits leave it empty.
    std::vector<HistoryResult::Outcome> history;
    std::vector<std::string> told;
    std::map<std::string, DataFixture::Rows> dump;
};

// The edit is chosen by the string, and any text other than find, rename, designate or note runs
// the history write. id is read only for a note. The new name is "Pseud. " plus the text, for
// example "Pseud. B. capillosus".
EditOutcome RunEdit(Through engine, const std::string &edit, const std::string &table, const std::string &text, int id)
{
    DataFixture fixture;
    const std::string path = fixture.Create(Panel);
    RecordingFailures failures;
    RecordingDisplay display;
    EditOutcome outcome;
    {
        // The file and session are destroyed at the closing brace, before the dump below reads the
        // file.
        auto file = OpenWith(engine, path);
        EditSession session{file.get(), failures, display};
        const std::string newName = "Pseud. " + text;
        EditResult result;
        if (edit == "find") {
            result = FindTaxon(session, text, table);
        } else if (edit == "rename") {
            result = RenameTaxon(session, text, newName, table, false);
        } else if (edit == "designate") {
            result = RenameTaxon(session, text, newName, table, true);
        } else if (edit == "note") {
            result = ReplaceTaxonNote(session, TaxonLookup::Found(static_cast<TaxonID>(id)), text, table);
        } else {
            // Twice: the second run finds its own row last and appends nothing.
            const UpdateRecord record{DateTime{2013, 6, 18}, 0, 771, text};
            outcome.history.push_back(WriteUpdateHistory(session, record).outcome);
            outcome.history.push_back(WriteUpdateHistory(session, record).outcome);
        }
        outcome.taxon = result.taxon;
        outcome.note = result.note;
        outcome.rowsChanged = result.rowsChanged;
    }
    // The reports are read after the session is gone, so any report made while the file closed is
    // included.
    outcome.told = Told(failures);
    outcome.dump = DataFixture::Dump(path);
    return outcome;
}

// The script's log is read from its report here.
class NoLog : public PatchLog {
public:
    // Each hook does nothing, so ApplyPatch's calls to them leave nothing the tests compare.
    void ProbabilitiesStored(bool) override {}
    void PanelStamped(const StampOutcome &) override {}
    void StepDone(const StepOutcome &) override {}
    void ScriptFailed(const RunError &) override {}
};

// Two runs of the patch script over the demo file, after a change of its content.
struct ScriptOutcome {
    std::vector<std::string> told;
    // The progress values the display received, in order, over both runs.
    std::vector<int> progress;
    std::vector<int> rowsChanged; // by the first run, then by the second
    std::map<std::string, DataFixture::Rows> dump;
};

// An empty change leaves the demo file as created; otherwise the SQL runs on the file before it is
// opened.
ScriptOutcome RunScript(Through engine, const std::string &change)
{
    DataFixture fixture;
    const std::string path = fixture.CreateDemo();
    if (!change.empty())
        DataFixture::Execute(path, change);
    RecordingFailures failures;
    RecordingDisplay display;
    ScriptOutcome outcome;
    {
        auto file = OpenWith(engine, path);
        EditSession session{file.get(), failures, display};
        NoLog log;
        // One session applies the script twice. Every case below expects 0 rows from the second
        // run, so a value that does not read back equal would show as a change.
        for (int run = 0; run < 2; ++run)
            outcome.rowsChanged.push_back(ApplyPatch(session, log, Patch0613::Script).RowsChanged());
    }
    outcome.told = Told(failures);
    outcome.progress = display.progress;
    outcome.dump = DataFixture::Dump(path);
    return outcome;
}

} // namespace

TEST_CASE("the format is told by the first bytes")
{
    const struct {
        std::string name;
        std::string content;
        DataFileFormat format;
    } cases[] = {
        {"Jet 3/4", WithHeader("Standard Jet DB", 4), DataFileFormat::JetOrAce},
        {"ACE", WithHeader("Standard ACE DB", 4), DataFileFormat::JetOrAce},
        {"SQLite", std::string("SQLite format 3\0", 16) + std::string(200, '\0'), DataFileFormat::SQLite},
        {"Jet text at byte 0", WithHeader("Standard Jet DB", 0), DataFileFormat::Unknown},
        {"Jet text at byte 5", WithHeader("Standard Jet DB", 5), DataFileFormat::Unknown},
        {"other letter case", WithHeader("STANDARD JET DB", 4), DataFileFormat::Unknown},
        {"cut short", std::string("\0\1\0\0Standard Jet", 16), DataFileFormat::Unknown},
        {"empty", std::string(), DataFileFormat::Unknown},
    };
    // Every file is named with an .mdb ending, so only its content decides: the SQLite bytes are
    // told apart as SQLite under the same name.
    for (const auto &c : cases) {
        INFO(c.name);
        DataFixture fixture;
        const std::string path = fixture.Folder() + "/ORVAData.mdb";
        WriteContent(path, c.content);
        CHECK(DetectDataFileFormat(path) == c.format);
    }
}

TEST_CASE("an Access file without its driver stays closed and untouched")
{
    // A default DataFile is used, with no drivers set, so these headers meet the "driver missing"
    // path.
    for (const std::string header : {"Standard Jet DB", "Standard ACE DB"}) {
        INFO(header);
        DataFixture fixture;
        const std::string path = fixture.Folder() + "/ORVAData.mdb";
        const std::string content = WithHeader(header, 4);
        WriteContent(path, content);

        DataFile file;
        file.SetDataPath(path);
        file.OpenDataFile();
        CHECK(!file.IsOpen());
        CHECK(file.OpenFailure() == NoAccessDriver);
        CHECK(file.OpenFailureKind() == FailureKind::DriverMissing);
        // A query on the closed file fails with ObjectClosed rather than reaching the file.
        CHECK(FailureNumber([&] { file.OpenQuery(SelectAll("Panels")); }) == ErrNo::ObjectClosed);
        // Opening must neither change the bytes nor leave any other file in the folder.
        CHECK(ContentOf(path) == content);
        CHECK(Listing(fixture.Folder()) == std::vector<std::string>{"ORVAData.mdb"});
    }
}

TEST_CASE("a file opens through the first of its drivers that is installed")
{
    const struct {
        std::string name;
        std::vector<std::string> drivers;
        std::string failure; // empty when the file opens
    } cases[] = {
        {"registered driver", {SqliteDriver}, ""},
        {"first driver missing, second there", {"No Such Driver", SqliteDriver}, ""},
        {"no driver there", {"No Such Driver"}, "SQLite data file recognised, but no SQLite ODBC driver is installed"},
    };
    for (const auto &c : cases) {
        INFO(c.name);
        DataFixture fixture;
        const std::string path = fixture.Create(Panel);
        const auto before = DataFixture::Dump(path);
        DataFile file;
        file.SetOdbcDrivers(DataFileFormat::SQLite, SqliteThroughOdbc(c.drivers));
        file.SetDataPath(path);
        file.OpenDataFile();
        CHECK(file.IsOpen() == c.failure.empty());
        CHECK(file.OpenFailure() == c.failure);
        // The kind is Other when the file opened and DriverMissing when none of the listed drivers
        // could be used.
        CHECK(file.OpenFailureKind() == (c.failure.empty() ? FailureKind::Other : FailureKind::DriverMissing));
        // Closed before the dump, so the comparison sees the file after the ODBC engine let it go.
        file.CloseDataFile();
        CHECK(DataFixture::Dump(path) == before);
        // The folder holds the one file, so opening through a driver, or failing to, leaves
        // nothing beside it.
        CHECK(Listing(fixture.Folder()) == std::vector<std::string>{"ORVAData.mdb"});
    }
}

TEST_CASE("a driver the driver manager cannot load is missing, by its code")
{
    DataFixture fixture;
    const std::string path = fixture.Create(Panel);
    // OpenOdbcEngine is called directly with two names, neither of them installed. The thrown
    // failure keeps the driver manager's SQLSTATE, and IM003 is the ODBC state for a driver that
    // could not be loaded.
    const EngineError failure =
        FailureOf<EngineError>([&] { OpenOdbcEngine(path, SqliteThroughOdbc({"No Such Driver", "Nor This One"})); });
    CHECK(failure.Kind() == FailureKind::DriverMissing);
    CHECK(failure.Code().sqlState == "IM003");
}

TEST_CASE("the Access driver's connection string names the file as it is")
{
    const struct {
        std::string name;
        std::string path;
        std::string connection;
    } cases[] = {
        {"plain", "ORVA\\ORVAData.mdb", "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={ORVA\\ORVAData.mdb};"},
        {"blanks and parentheses", "Program Files (x86)\\ORVA\\ORVAData.mdb",
         "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={Program Files (x86)\\ORVA\\ORVAData.mdb};"},
        {"semicolon", "a;b\\ORVAData.mdb", "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={a;b\\ORVAData.mdb};"},
        {"semicolon and brace", "a;b}\\ORVAData.mdb",
         "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={a;b}}\\ORVAData.mdb};"},
        {"equals sign and opening brace", "{a=b}\\ORVAData.mdb",
         "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={{a=b}}\\ORVAData.mdb};"},
        {"letters outside ASCII", "Labor Müller\\Données ÅÄÖ\\ORVAData.mdb",
         "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={Labor Müller\\Données ÅÄÖ\\ORVAData.mdb};"},
        {"a server's share", "\\\\labserver\\orva share\\ORVAData.mdb",
         "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={\\\\labserver\\orva share\\ORVAData.mdb};"},
    };
    // The drivers ready for Access files; only the first one's connection string is checked.
    const OdbcDrivers access = OdbcDrivers::MicrosoftAccess();
    for (const auto &c : cases) {
        INFO(c.name);
        // The path goes into braces. Each closing brace inside it is doubled, while semicolons,
        // equals signs, opening braces, blanks and letters outside ASCII stay as they are.
        // Example: "a;b}\..." becomes "{a;b}}\...}".
        CHECK(access.ConnectionString(access.drivers.front(), c.path) == c.connection);
    }
}

TEST_CASE("a write the file refuses fails with the engine's code and stores nothing")
{
    // Another program holds the file (the write fails after waiting), or the file was moved
    // away while open.
    struct Case {
        std::string name;
        bool locked;
        FailureKind kind;
        int number;
        int sqliteCode;
    };
    const Case cases[] = {
        {"locked", true, FailureKind::Locked, ErrNo::Locked, SQLITE_BUSY},
        {"moved away", false, FailureKind::ReadOnly, ErrNo::ReadOnly, SQLITE_READONLY_DBMOVED},
    };
    for (const Case &c : cases) {
        for (Through engine : BothEngines) {
            INFO(c.name, ", ", NameOf(engine));
            DataFixture fixture;
            const std::string path = fixture.Create(Panel);
            // When the file is moved, the checks below read it at its new name.
            const std::string stored = c.locked ? path : path + ".moved";
            auto file = OpenWith(engine, path);
            auto row = file->OpenQuery(SelectById("TLWBASE", 1));
            {
                // Left empty in the moved case, so nothing else holds the file there.
                std::unique_ptr<OtherProgram> other;
                if (c.locked)
                    other = std::make_unique<OtherProgram>(path, OtherProgram::Lock::Exclusive);
                else
                    fs::rename(path, stored);
                row->SetField("TAXA", "not stored");
                // The failure must be thrown, carry a kind and number that tell locked from
                // read-only, and keep the engine's own code.
                const EngineError failure = FailureOf<EngineError>([&] { row->Update(); });
                CHECK(failure.Kind() == c.kind);
                CHECK(failure.Number() == c.number);
                // The SQLite ODBC driver gives SQLite's primary result code as its native error.
                if (engine == Through::Sqlite) {
                    CHECK(failure.Code().sqliteCode == c.sqliteCode);
                } else {
                    CHECK(failure.Code().sqlState == "HY000");
                    // Masking with 0xFF keeps the low byte of SQLite's extended code, which is its
                    // primary code: SQLITE_READONLY_DBMOVED gives SQLITE_READONLY, and SQLITE_BUSY
                    // stays as it is.
                    CHECK(failure.Code().nativeError == (c.sqliteCode & 0xFF));
                }
            }
            // After the failure the row still holds its old name, at whichever path the file now
            // has.
            CHECK(DataFixture::QueryValue(stored, "SELECT TAXA FROM TLWBASE WHERE ID = 1") == Value("B. capillosus"));
            if (c.locked) {
                // The engine is usable again once the other program lets go.
                row->SetField("TAXA", "stored");
                CHECK(row->Update());
                CHECK(DataFixture::QueryValue(path, "SELECT TAXA FROM TLWBASE WHERE ID = 1") == Value("stored"));
            }
        }
    }
}

TEST_CASE("the SELECT forms read what the SQLite engine reads")
{
    const std::string noSuchTable = std::to_string(ErrNo::NoSuchTable);
    const std::string noValueGiven = std::to_string(ErrNo::NoValueGiven);
    // A column is read by name. "names in other case" asks for ÀGLU though àGLU is declared, and
    // expects 10.5. The missing column gives NoValueGiven, as a number in text.
    const struct {
        std::string name;
        Query query;
        std::string column; // read by name from the first and the last row
        Value first;        // its value in the first row, or the failure number as text
    } cases[] = {
        {"whole table", SelectAll("TLWBASE"), "TAXA", "B. capillosus"},
        {"by id", SelectById("TLWBASE", 3), "TAXA", "Say \"hi\""},
        {"by name with double quotes", SelectByName("TLWBASE", "Say \"hi\""), "ID", 3},
        {"by name with an apostrophe", SelectByName("TLWBASE", "O'Brien"), "FREQ", Value()},
        {"names in other case", Query{"tlwbase", "taxa", "B. capillosus"}, "ÀGLU", 10.5},
        {"by code", SelectPanel("TLW"), "PanelCode", "TLW"},
        {"absent name", SelectByName("TLWBASE", "B. fragilis"), "ID", "no row"},
        {"missing table", SelectAll("QDBASE"), "ID", noSuchTable},
        {"missing column", Query{"TLWBASE", "NAME", "x"}, "ID", noValueGiven},
    };
    for (const auto &c : cases) {
        INFO(c.name);
        DataFixture fixture;
        const std::string path = fixture.Create(Panel);
        // The field of the first and the last row and the last row's third field, or the failure.
        const auto read = [&](Through engine) {
            auto file = OpenWith(engine, path);
            std::vector<Value> seen;
            // Any failure number is pushed after whatever was read before it, so engines that fail
            // at different steps give different vectors.
            const int failure = FailureNumber([&] {
                auto recordset = file->OpenQuery(c.query);
                // An empty result pushes "no row" and stops, which is what the absent name case
                // expects first.
                if (recordset->Eof()) {
                    seen.push_back("no row");
                    return;
                }
                seen.push_back(recordset->Field(c.column));
                recordset->MoveLast();
                seen.push_back(recordset->Field(c.column));
                // The third field is read by position, so the column order must agree as well as
                // the values.
                seen.push_back(recordset->FieldAt(2));
            });
            if (failure != 0)
                seen.push_back(std::to_string(failure));
            return seen;
        };
        const std::vector<Value> native = read(Through::Sqlite);
        REQUIRE(!native.empty());
        CHECK(native.front() == c.first);
        // The ODBC engine must give the same values in the same order, and the same failure, as
        // the SQLite engine.
        CHECK(read(Through::Odbc) == native);
    }
}

TEST_CASE("values are stored in the kind they are handed over as")
{
    // The date cases hand over a US date text and a DateTime; both are expected stored as text in
    // year-month-day form.
    const struct {
        std::string name;
        Query query;
        std::string where; // the same row in SQLite's words
        std::string column;
        Value value;
        std::string stored; // typeof || ':' || value, as the SQLite engine stores it
    } cases[] = {
        {"date text", SelectPanel("QD"), "panelcode='QD'", "lastupdated", "06/18/2013", "text:2013-06-18"},
        {"date", SelectPanel("QD"), "panelcode='QD'", "lastupdated", DateTime{2009, 10, 22}, "text:2009-10-22"},
        {"version text", SelectPanel("QD"), "panelcode='QD'", "DBVersion", "6.13", "text:6.13"},
        {"16-bit integer", SelectById("TLWBASE", 1), "ID = 1", "FREQ", Value(std::int16_t{2500}), "integer:2500"},
        {"double", SelectById("TLWBASE", 1), "ID = 1", "àGLU", 0.282907, "real:0.282907"},
        {"text", SelectById("TLWBASE", 1), "ID = 1", "Taxa", "Pseud. \"capillosus\" O'Brien",
         "text:Pseud. \"capillosus\" O'Brien"},
        {"null", SelectById("TLWBASE", 1), "ID = 1", "FREQ", Value(), "null:"},
    };
    for (const auto &c : cases) {
        for (Through engine : BothEngines) {
            INFO(c.name);
            INFO(NameOf(engine));
            DataFixture fixture;
            const std::string path = fixture.Create(Panel);
            {
                auto file = OpenWith(engine, path);
                auto row = file->OpenQuery(c.query);
                // One column of the single row the query selects is assigned and then stored.
                row->SetField(c.column, c.value);
                row->Update();
            }
            // Double quotes make names like àGLU and Taxa read as identifiers.
            const std::string column = '"' + c.column + '"';
            // ifnull turns a Null into the empty text, giving the "null:" the last case expects.
            CHECK(DataFixture::QueryValue(path, "SELECT typeof(" + column + ") || ':' || ifnull(" + column + ", '') FROM "
                                                    + c.query.table + " WHERE " + c.where)
                  == Value(c.stored));
        }
    }
}

TEST_CASE("the edits do through ODBC what they do through the SQLite engine")
{
    const struct {
        std::string name;
        std::string edit;
        std::string table;
        std::string text; // the taxon's name, the note or the patch's name
        int id;           // note replacements only
        bool writes;
    } cases[] = {
        {"find", "find", "TLWBASE", "B. capillosus", 0, false},
        {"find, absent", "find", "TLWBASE", "B. fragilis", 0, false},
        {"find, ID above 32767", "find", "TLWBASE", "Too big", 0, false},
        {"find, no key: the first twin", "find", "GKMBASE", "Twin", 0, false},
        {"find, no key: Null ID", "find", "GKMBASE", "No id", 0, false},
        {"rename", "rename", "TLWBASE", "Say \"hi\"", 0, true},
        {"rename, missing table", "rename", "RZEBASE", "B. capillosus", 0, false},
        {"rename, no key: the first twin", "rename", "GKMBASE", "Twin", 0, true},
        {"designation", "designate", "TLWBASE", "B. capillosus", 0, true},
        {"designation, Null note", "designate", "TLWBASE", "B. caccae", 0, true},
        {"designation, no key", "designate", "GKMBASE", "Old name", 0, true},
        {"note", "note", "TLWINFO", "Called \"B. fragilis\" in O'Brien's key.", 3, true},
        {"note, no key, other case", "note", "GKMINFO", "A new note.", 5, true},
        {"note, no row", "note", "TLWINFO", "A new note.", 9, false},
        {"update history", "history", "updates", "Patch 0613", 0, true},
    };
    for (const auto &c : cases) {
        INFO(c.name);
        // Each run starts from its own fresh copy of Panel, so the two dumps can be compared row
        // for row.
        const EditOutcome native = RunEdit(Through::Sqlite, c.edit, c.table, c.text, c.id);
        const EditOutcome odbc = RunEdit(Through::Odbc, c.edit, c.table, c.text, c.id);
        CHECK(odbc.taxon == native.taxon);
        CHECK(odbc.note == native.note);
        CHECK(odbc.rowsChanged == native.rowsChanged);
        CHECK(odbc.history == native.history);
        CHECK(odbc.told == native.told);
        CHECK(odbc.dump == native.dump);

        DataFixture untouched;
        // A third, untouched copy tells whether the native run wrote anything; writes must match
        // that.
        CHECK((native.dump != DataFixture::Dump(untouched.Create(Panel))) == c.writes);
    }
}

TEST_CASE("the script does through ODBC what it does through the SQLite engine")
{
    const struct {
        std::string name;
        std::string change; // SQL applied to the demo file first
        int rowsChanged;    // by the first run
    } cases[] = {
        {"demo file", "", 98},
        {"a rename fails", "UPDATE ZHBASE SET ID = 40000 WHERE TAXA = 'Ps. magnus';", 96},
        {"V panel not stamped", "INSERT INTO VBASE (ID, TAXA) VALUES (901, 'C. dubliniensis');", 97},
        {"row 62 missing", "DELETE FROM QDBASE WHERE ID = 62;", 0},
        // As files converted from another database often are: no key, a date column holding
        // US text, every other column a TEXT, which the driver reports as a long text.
        {"panels without a key, dates as US text",
         "CREATE TABLE Converted (panelcode TEXT, description TEXT, lastupdated DATE, DBVersion TEXT);"
         "INSERT INTO Converted SELECT panelcode, description, '01/01/2010', DBVersion FROM Panels;"
         "DROP TABLE Panels; ALTER TABLE Converted RENAME TO Panels;",
         98},
        {"dates with a time of day",
         "UPDATE Panels SET lastupdated = lastupdated || ' 14:30:05';"
         "UPDATE updates SET Date = Date || ' 08:00:00';",
         98},
        {"notes over 255 characters in a table without a key",
         "CREATE TABLE Notes (ID INTEGER, Comment TEXT);"
         "INSERT INTO Notes SELECT ID, Comment || replace(hex(zeroblob(200)), '00', ' Réunion') FROM TLWINFO;"
         "DROP TABLE TLWINFO; ALTER TABLE Notes RENAME TO TLWINFO;",
         98},
    };
    for (const auto &c : cases) {
        INFO(c.name);
        // The same change is made to each engine's own copy of the demo file before it is opened.
        const ScriptOutcome native = RunScript(Through::Sqlite, c.change);
        const ScriptOutcome odbc = RunScript(Through::Odbc, c.change);
        CHECK(odbc.told == native.told);
        CHECK(odbc.progress == native.progress);
        CHECK(!native.progress.empty());
        // Values read back through either engine compare equal to the ones written: a second
        // run changes nothing.
        CHECK(odbc.rowsChanged == native.rowsChanged);
        // The native counts must be exactly the case's figure, then 0 for the second run.
        CHECK(native.rowsChanged == std::vector<int>{c.rowsChanged, 0});
        // Compared table by table so a mismatch names the table. The size check after it catches a
        // table present in only one dump.
        for (const auto &[table, rows] : native.dump) {
            CAPTURE(table);
            CHECK(odbc.dump.at(table) == rows);
        }
        CHECK(odbc.dump.size() == native.dump.size());
    }
}

// With a key the row is found by it and by the assigned columns' values, long texts never;
// without one, by all its values.
TEST_CASE("Update stores exactly the row that was read")
{
    // The rows text holds ID:Name:Note:Day for each row, with '-' for Null, joined by '|' in ID
    // order, then by rowid. With no key, the two identical ID 3 rows cannot be told apart, so that
    // write is refused.
    const struct {
        std::string name;
        std::string table;
        int id;
        std::string column;    // assigned "ours", or a day for Day
        std::string meanwhile; // what someone else does between read and Update
        bool stored;
        std::string rows; // the table afterwards
    } cases[] = {
        {"key", "Keyed", 1, "Name", "", true, "1:ours:n:2012-11-05|2:two:-:-"},
        {"key, assigned date and Null", "Keyed", 2, "Day", "", true, "1:one:n:2012-11-05|2:two:-:2013-06-18"},
        {"key, assigned column changed", "Keyed", 1, "Name", "UPDATE Keyed SET Name = 'theirs' WHERE ID = 1;", false,
         "1:theirs:n:2012-11-05|2:two:-:-"},
        {"key, assigned Null filled", "Keyed", 2, "Day", "UPDATE Keyed SET Day = '2000-01-01' WHERE ID = 2;", false,
         "1:one:n:2012-11-05|2:two:-:2000-01-01"},
        {"key, assigned long text changed: not compared", "Keyed", 1, "Note",
         "UPDATE Keyed SET Note = 'theirs' WHERE ID = 1;", true, "1:one:ours:2012-11-05|2:two:-:-"},
        {"key, other column changed: both changes stay", "Keyed", 1, "Name",
         "UPDATE Keyed SET Note = 'theirs' WHERE ID = 1;", true, "1:ours:theirs:2012-11-05|2:two:-:-"},
        {"key, row removed", "Keyed", 1, "Name", "DELETE FROM Keyed WHERE ID = 1;", false, "2:two:-:-"},
        {"key, key changed", "Keyed", 1, "Name", "UPDATE Keyed SET ID = 7 WHERE ID = 1;", false,
         "2:two:-:-|7:one:n:2012-11-05"},
        {"no key", "Plain", 1, "Name", "", true, "1:ours:n:2012-11-05|2:two:-:-|3:twin:n:-|3:twin:n:-"},
        {"no key, Null values", "Plain", 2, "Name", "", true, "1:one:n:2012-11-05|2:ours:-:-|3:twin:n:-|3:twin:n:-"},
        {"no key, other column changed", "Plain", 1, "Name", "UPDATE Plain SET Day = '2000-01-01' WHERE ID = 1;", false,
         "1:one:n:2000-01-01|2:two:-:-|3:twin:n:-|3:twin:n:-"},
        {"no key, long text changed", "Plain", 1, "Name", "UPDATE Plain SET Note = 'theirs' WHERE ID = 1;", false,
         "1:one:theirs:2012-11-05|2:two:-:-|3:twin:n:-|3:twin:n:-"},
        {"no key, rows alike but for their long texts", "Plain", 3, "Name",
         "UPDATE Plain SET Note = 'other' WHERE rowid = 4;", true,
         "1:one:n:2012-11-05|2:two:-:-|3:ours:n:-|3:twin:other:-"},
        {"no key, two rows alike", "Plain", 3, "Name", "", false, "1:one:n:2012-11-05|2:two:-:-|3:twin:n:-|3:twin:n:-"},
    };
    for (const auto &c : cases) {
        INFO(c.name);
        DataFixture fixture;
        const std::string path = fixture.Create(SharedRows);
        auto file = OpenWith(Through::Odbc, path);
        // The row is read before the meanwhile SQL runs, so the recordset holds the values as they
        // were.
        auto row = file->OpenQuery(SelectById(c.table, c.id));
        if (!c.meanwhile.empty())
            DataFixture::Execute(path, c.meanwhile);
        // Day gets a DateTime and every other column the text "ours".
        row->SetField(c.column, c.column == "Day" ? Value(DateTime{2013, 6, 18}) : Value("ours"));
        // 0 where the case expects the row stored, RowNotLocated where it does not.
        CHECK(FailureNumber([&] { row->Update(); }) == (c.stored ? 0 : ErrNo::RowNotLocated));
        CHECK(DataFixture::QueryValue(path, "SELECT group_concat(r, '|') FROM (SELECT ID || ':' || Name || ':' || "
                                            "ifnull(Note, '-') || ':' || ifnull(Day, '-') AS r FROM "
                                                + c.table + " ORDER BY ID, rowid)")
              == Value(c.rows));
    }
}

// Jet compares a Memo by its first 255 characters, so a long note that still held its
// original value could be missed. With a key, the note's end changes after it is read, as Jet
// would not see: the note plays no part in finding the row, and the new note is stored.
// Without a key, the long note itself finds its row. The notes are long enough to be read from
// the driver in more than one piece.
TEST_CASE("a note longer than 255 characters is replaced")
{
    const std::string sentence = "Isolated from soil and water in tropical regions, as on Réunion; ";
    std::string original;
    std::string note = "Called \"B. pseudomallei\" in O'Brien's key. ";
    // The original gets 60 sentences of 66 bytes each, 3960 in all. The new note gets its own
    // opening and then 64 of them.
    for (int i = 0; i < 64; ++i) {
        if (i < 60)
            original += sentence;
        note += sentence;
    }
    REQUIRE(original.size() > 3000);
    const struct {
        std::string table;
        std::string meanwhile;
    } cases[] = {
        {"Keyed", "UPDATE Keyed SET Note = Note || 'more' WHERE ID = 1;"},
        {"Plain", ""},
    };
    for (const auto &c : cases) {
        CAPTURE(c.table);
        DataFixture fixture;
        const std::string path = fixture.Create(SharedRows);
        // The original holds no apostrophe, so it goes into the SQL text unquoted. The new note's
        // apostrophes are doubled by ReplaceAll at the check below.
        DataFixture::Execute(path, "UPDATE " + c.table + " SET Note = '" + original + "' WHERE ID = 1;");
        auto file = OpenWith(Through::Odbc, path);
        auto row = file->OpenQuery(SelectById(c.table, 1));
        // The whole original, over 3000 bytes, must be read back, not just its first part.
        CHECK(row->Field("Note") == Value(original));
        if (!c.meanwhile.empty())
            DataFixture::Execute(path, c.meanwhile);
        row->SetField("Note", note);
        CHECK(FailureNumber([&] { row->Update(); }) == 0);
        // Selecting by the whole new note shows that exactly one row holds it in full.
        CHECK(DataFixture::Query(path, "SELECT Note FROM " + c.table + " WHERE Note = '" + ReplaceAll(note, "'", "''") + "'")
              == DataFixture::Rows{{Value(note)}});
    }
}

TEST_CASE("a transaction stores or undoes its writes together")
{
    for (Through engine : BothEngines) {
        for (bool commit : {true, false}) {
            INFO(NameOf(engine));
            CAPTURE(commit);
            DataFixture fixture;
            const std::string path = fixture.Create(SharedRows);
            const auto before = DataFixture::Dump(path);
            auto file = OpenWith(engine, path);
            const auto rename = [&](const std::string &table, int id) {
                auto row = file->OpenQuery(SelectById(table, id));
                row->SetField("Name", "ours");
                return FailureNumber([&] { row->Update(); });
            };

            {
                // Leaving this scope without Commit undoes every write made inside it, as the
                // rollback case expects.
                Transaction transaction(*file);
                // The first write succeeds in both cases; only the rollback case must later undo
                // it.
                CHECK(rename("Keyed", 1) == 0);
                if (commit) {
                    CHECK(rename("Keyed", 2) == 0);
                    transaction.Commit();
                } else {
                    // Two rows alike: the write finds two rows and fails; the rollback undoes
                    // it with the rest.
                    CHECK(rename("Plain", 3) == ErrNo::RowNotLocated);
                }
            }
            // In both cases the file is out of the transaction once the block ends.
            CHECK(!file->InTransaction());
            file->CloseDataFile();
            // Plain is unchanged either way. Keyed shows both new names after a commit and its
            // first names after a rollback, so the successful first write was undone with the
            // failed one.
            CHECK(DataFixture::Dump(path).at("Plain") == before.at("Plain"));
            CHECK(DataFixture::QueryValue(path, "SELECT group_concat(Name, '|') FROM Keyed")
                  == Value(commit ? "ours|ours" : "one|two"));
        }
    }
}

TEST_CASE("the copy is the file as it is, and never replaces a file")
{
    for (Through engine : BothEngines) {
        INFO(NameOf(engine));
        DataFixture fixture;
        const std::string path = fixture.Create(SharedRows);
        const std::string copy = fixture.Folder() + "/copy.mdb";
        auto file = OpenWith(engine, path);

        // The copy is made while the file stays open, and the file can still be queried
        // afterwards.
        file->CopyTo(copy);
        CHECK(DataFixture::Dump(copy) == DataFixture::Dump(path));
        CHECK(file->IsOpen());
        CHECK(!file->OpenQuery(SelectById("Keyed", 1))->Eof());
        // No ".partial" file is left beside the finished copy.
        CHECK(!fs::exists(copy + ".partial"));

        const auto first = DataFixture::Dump(copy);
        // Keyed is emptied so a second copy would differ. CopyTo onto the existing copy fails with
        // PathFileAccess, and the first copy keeps its content.
        DataFixture::Execute(path, "DELETE FROM Keyed;");
        CHECK(FailureNumber([&] { file->CopyTo(copy); }) == ErrNo::PathFileAccess);
        CHECK(DataFixture::Dump(copy) == first);

        // A copy that cannot be made leaves the file open as it was.
        CHECK(FailureNumber([&] { file->CopyTo(fixture.Folder() + "/missing/copy.mdb"); }) == ErrNo::PathFileAccess);
        CHECK(file->IsOpen());
        // The file still reads Keyed as empty, the state it had before the failed copy.
        CHECK(file->OpenQuery(SelectAll("Keyed"))->Eof());
    }
}
