// The data file: opening without side effects, the SELECT forms, bound values, the recordset
// contract, transactions, the checks before the first write, the copy, and the failures of
// the engine with their kinds and codes, on real SQLite files.
#include "datafile/CompendiumTables.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileFormat.h"
#include "datafile/EngineError.h"
#include "datafile/Recordset.h"
#include "datafile/Transaction.h"
#include "foundation/FileOperations.h"
#include "foundation/FilePath.h"
#include "foundation/RunError.h"
#include "support/DataFixture.h"
#include "support/FailureOf.h"
#include "support/FileStates.h"
#include "support/Files.h"
#include "support/OtherProgram.h"
#include "support/ValuePrinting.h"

#include <doctest/doctest.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

using CompendiumTables::SelectAll;
using CompendiumTables::SelectById;
using CompendiumTables::SelectByName;
using CompendiumTables::SelectPanel;

namespace fs = std::filesystem;

namespace {

// SQL script that the fixture runs to build each test database. TLWBASE has an integer key, two
// column names that differ only by an accent, and TAXA texts with double quotes, an apostrophe and
// a quoted OR, which test that names are bound rather than pasted. Panels has a DATETIME, a TEXT
// and a DOUBLE column for conversions. Twins has two identical rows and no key, so no single row
// can be named. The updates table starts empty.
const char *const SmallFile = R"sql(
CREATE TABLE TLWBASE (ID INTEGER NOT NULL PRIMARY KEY, TAXA TEXT, "àGLU" DOUBLE, "áGLU" DOUBLE, FREQ SMALLINT);
INSERT INTO TLWBASE VALUES (1, 'B. capillosus', 10, 90, 100);
INSERT INTO TLWBASE VALUES (2, 'Say "hi"', 20, 80, 100);
INSERT INTO TLWBASE VALUES (3, 'O''Brien', 30, 70, 100);
INSERT INTO TLWBASE VALUES (4, 'x" OR "1"="1', 40, 60, 100);
CREATE TABLE Panels (panelcode TEXT, lastupdated DATETIME, DBVersion TEXT, Threshold DOUBLE);
INSERT INTO Panels VALUES ('QD', '2012-11-05', '6.12', 10.1);
INSERT INTO Panels VALUES ('TLW', '2012-11-05', '6.12', 10.1);
CREATE TABLE Twins (Name TEXT, Note TEXT);
INSERT INTO Twins VALUES ('same', 'n');
INSERT INTO Twins VALUES ('same', 'n');
CREATE TABLE updates (ID INTEGER PRIMARY KEY AUTOINCREMENT, Date DATETIME, Minor SMALLINT, Build SMALLINT, Reason TEXT);
)sql";

// Read through the fixture's own connection, not through DataFile, so it shows what actually
// reached the file on disk.
const std::string TaxonOne = "SELECT TAXA FROM TLWBASE WHERE ID = 1";

// Does not check whether the open succeeded: callers look at IsOpen or OpenFailure themselves. The
// tests call it without catching anything, so a failed open is expected to be reported there
// rather than thrown.
std::unique_ptr<DataFile> OpenFile(const std::string &path)
{
    auto file = std::make_unique<DataFile>();
    // OpenDataFile takes no argument, so the path must be set before it is called.
    file->SetDataPath(path);
    file->OpenDataFile();
    return file;
}

} // namespace

// Puts a different kind of thing at the path in each case. Only a real SQLite file may open. A
// failed open must give a non-empty reason and the expected kind, and must leave the bytes and the
// folder listing exactly as they were.
TEST_CASE("only existing data files open, and a failed open changes nothing")
{
    struct Case {
        std::string name;
        // These two sentinels are the only content values that do not end up as literal file
        // bytes.
        std::string content; // "-" for no file at all, "/" for a folder
        bool opens;
        // Checked only when opens is false; the sqlite case's Other is never compared.
        FailureKind kind;
    };
    // The damaged case starts with SQLite's 16-byte header and then has filler, so it is told as
    // Damaged rather than Other. The Jet header case is told as DriverMissing where no ODBC driver
    // for it is present. An empty file or a plain text file gives Other.
    const Case cases[] = {
        {"sqlite data file", "sqlite", true, FailureKind::Other},
        {"missing file", "-", false, FailureKind::Other},
        {"folder", "/", false, FailureKind::Other},
        {"empty file", "", false, FailureKind::Other},
        {"text file", "not a database at all\n", false, FailureKind::Other},
        {"damaged sqlite file", std::string("SQLite format 3\0", 16) + std::string(600, 'x'), false,
         FailureKind::Damaged},
        {"access file, no Access ODBC driver", std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(200, '\0'),
         false, FailureKind::DriverMissing},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        // A fresh fixture for each case, so no case sees another case's file or folder.
        DataFixture fixture;
        const std::string path = fixture.Folder() + "/ORVAData.mdb";
        if (c.content == "sqlite")
            fixture.Create(SmallFile);
        else if (c.content == "/")
            fs::create_directory(path);
        else if (c.content != "-")
            WriteContent(path, c.content);

        // Any failure is expected to be recorded on the object and not thrown, or the loop would
        // stop here.
        auto file = OpenFile(path);
        CHECK(file->IsOpen() == c.opens);
        // A successful open has no failure text, kind or listing to check.
        if (c.opens)
            continue;
        CHECK(!file->OpenFailure().empty());
        CHECK(file->OpenFailureKind() == c.kind);
        // Nothing is created or changed by a failed open.
        if (c.content != "-" && c.content != "/")
            CHECK(ContentOf(path) == c.content);
        // A missing file must not be created by the open, and no journal or log may appear beside
        // an existing one. So the folder holds either nothing or only the one name.
        CHECK(Listing(fixture.Folder()) == (c.content == "-" ? std::vector<std::string>{}
                                                             : std::vector<std::string>{"ORVAData.mdb"}));
    }
}

TEST_CASE("a data file's path is made absolute by the system's own rules, a share's path kept and known as one")
{
    struct Case {
        std::string given, absolute, backup;
        bool onShare;
    };
    const Case cases[] = {
#ifdef _WIN32
        {"\\\\labserver\\orva share\\ORVAData.mdb", "\\\\labserver\\orva share\\ORVAData.mdb",
         "\\\\labserver\\orva share\\ORVAData-before-0613.mdb", true},
        {"//labserver/orva share/ORVAData.mdb", "\\\\labserver\\orva share\\ORVAData.mdb",
         "\\\\labserver\\orva share\\ORVAData-before-0613.mdb", true},
        {"\\\\labserver\\orva share\\old\\..\\ORVAData.mdb", "\\\\labserver\\orva share\\ORVAData.mdb",
         "\\\\labserver\\orva share\\ORVAData-before-0613.mdb", true},
        // Taken letter for letter: nothing in it is resolved.
        {"\\\\?\\UNC\\labserver\\orva share\\ORVAData.mdb", "\\\\?\\UNC\\labserver\\orva share\\ORVAData.mdb",
         "\\\\?\\UNC\\labserver\\orva share\\ORVAData-before-0613.mdb", true},
        {"\\\\?\\C:\\ORVA\\ORVAData.mdb", "\\\\?\\C:\\ORVA\\ORVAData.mdb", "\\\\?\\C:\\ORVA\\ORVAData-before-0613.mdb", false},
        {"\\\\?\\C:\\ORVA\\..\\ORVAData.mdb", "\\\\?\\C:\\ORVA\\..\\ORVAData.mdb",
         "\\\\?\\C:\\ORVA\\..\\ORVAData-before-0613.mdb", false},
        {"C:/ORVA/./old/../ORVAData.mdb", "C:\\ORVA\\ORVAData.mdb", "C:\\ORVA\\ORVAData-before-0613.mdb", false},
        {"C:\\Labor Größe; ½\\ORVAData.mdb", "C:\\Labor Größe; ½\\ORVAData.mdb",
         "C:\\Labor Größe; ½\\ORVAData-before-0613.mdb", false},
#else
        {"/opt/orva/./old/../ORVAData.mdb", "/opt/orva/ORVAData.mdb", "/opt/orva/ORVAData-before-0613.mdb", false},
        {"/opt/Labor Größe; ½/ORVAData.mdb", "/opt/Labor Größe; ½/ORVAData.mdb",
         "/opt/Labor Größe; ½/ORVAData-before-0613.mdb", false},
#endif
    };
    for (const Case &c : cases) {
        CAPTURE(c.given);
        // The result must already use native separators, which the next check confirms by applying
        // NativeSeparators again and expecting no change.
        const std::string absolute = AbsolutePath(c.given);
        CHECK(absolute == c.absolute);
        CHECK(NativeSeparators(absolute) == c.absolute);
        // The suffix goes between the stem and the extension: ORVAData.mdb becomes
        // ORVAData-before-0613.mdb in the same folder, even when the folder part still holds an
        // unresolved ..
        CHECK(SiblingWithSuffix(absolute, "-before-0613") == c.backup);
        // Tested on the given path, not the absolute one. Both the \\server and \\?\UNC forms
        // count as a share; \\?\C: does not.
        CHECK(IsOnNetworkShare(c.given) == c.onShare);
    }
#ifdef _WIN32
    // The C runtime under the standard library takes no '?' in a path: its file functions get
    // the plain form of a drive's or a share's path, and anything else as it is.
    const std::pair<std::string, std::string> plainForms[] = {
        {"\\\\?\\C:\\ORVA\\ORVAData.mdb", "C:\\ORVA\\ORVAData.mdb"},
        {"\\\\?\\UNC\\labserver\\orva share\\ORVAData.mdb", "\\\\labserver\\orva share\\ORVAData.mdb"},
        {"\\\\labserver\\orva share\\ORVAData.mdb", "\\\\labserver\\orva share\\ORVAData.mdb"},
        {"\\\\.\\pipe\\orva", "\\\\.\\pipe\\orva"},
    };
    for (const auto &[given, plain] : plainForms)
        CHECK(Utf8FromPath(PathFromUtf8(given)) == plain);
#endif
}

#ifdef _WIN32
TEST_CASE("a data file opens by its path taken letter for letter")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    // The fixture's folder as the system names it (a drive path), behind the prefix that turns
    // every rule of Windows' path handling off.
    const std::string verbatim = "\\\\?\\" + AbsolutePath(path);
    auto file = OpenFile(verbatim);
    // The failure text is attached to the report, so a failed REQUIRE shows why the open failed.
    INFO(file->OpenFailure());
    REQUIRE(file->IsOpen());
    // Reading a row proves the file was really reached through the prefixed path, which IsOpen
    // alone would not show.
    CHECK(file->OpenQuery(SelectById("TLWBASE", 1))->Field("TAXA") == Value("B. capillosus"));
}
#endif

// IsOpen reflects the path the file was opened with: changing the path alone reports the file as
// not open.
TEST_CASE("IsOpen follows the data path")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    auto file = OpenFile(path);
    CHECK(file->IsOpen());
    // Only the path changes here; nothing is closed or opened explicitly.
    file->SetDataPath(path + ".other");
    CHECK(!file->IsOpen());
    // Opening a path that does not exist leaves the object closed with a short reason, and queries
    // are then refused with ObjectClosed.
    file->OpenDataFile();
    CHECK(!file->IsOpen());
    CHECK(file->OpenFailure() == "no such file");
    // FailureNumber runs the lambda and returns the number of the failure it threw, or 0 if it
    // threw none.
    CHECK(FailureNumber([&] { file->OpenQuery(SelectAll("Panels")); }) == ErrNo::ObjectClosed);
    // The earlier failed open does not spoil the object: the original path opens again.
    file->SetDataPath(path);
    file->OpenDataFile();
    CHECK(file->IsOpen());
    file->CloseDataFile();
    CHECK(!file->IsOpen());
}

// Each query form is run against the four-row TLWBASE, checking how many rows come back and which
// TAXA the first row holds.
TEST_CASE("the program's SELECT forms select their rows")
{
    struct Case {
        Query query;
        int rows;
        std::string firstTaxon;
    };
    // The lowercase Query shows that table and column names are matched regardless of case. A
    // trailing space in the name matches nothing, so values are compared exactly. An id that does
    // not exist gives an empty result rather than a failure.
    const Case cases[] = {
        {SelectAll("TLWBASE"), 4, "B. capillosus"},
        {SelectById("TLWBASE", 3), 1, "O'Brien"},
        {SelectByName("TLWBASE", "B. capillosus"), 1, "B. capillosus"},
        {Query{"tlwbase", "taxa", "B. capillosus"}, 1, "B. capillosus"},
        {SelectByName("TLWBASE", "B. caccae"), 0, ""},
        {SelectByName("TLWBASE", "B. capillosus "), 0, ""},
        {SelectById("TLWBASE", 99), 0, ""},
    };
    DataFixture fixture;
    auto file = OpenFile(fixture.Create(SmallFile));
    for (const Case &c : cases) {
        CAPTURE(c.query.Text());
        auto recordset = file->OpenQuery(c.query);
        // An empty result is still an open recordset; there Bof and Eof are both true, while a
        // non-empty one starts on its first row with both false.
        CHECK(recordset->State() == Recordset::StateOpen);
        CHECK(recordset->Eof() == (c.rows == 0));
        CHECK(recordset->Bof() == (c.rows == 0));
        if (c.rows == 0)
            continue;
        CHECK(recordset->Field("TAXA") == Value(c.firstTaxon));
        // Moving to the last row keeps the recordset on a row, even when it has only one.
        recordset->MoveLast();
        CHECK(!recordset->Eof());
    }
    auto panels = file->OpenQuery(SelectPanel("TLW"));
    // The field is asked for as PANELCODE while the column is panelcode, so field lookup also
    // ignores case.
    CHECK(panels->Field("PANELCODE") == Value("TLW"));
}

TEST_CASE("everything else is refused and changes nothing")
{
    struct Case {
        Query query;
        std::int32_t number;
    };
    // A table or column is only ever a name the file has: text around it is no statement.
    const Case cases[] = {
        {SelectAll("QDBASE"), ErrNo::NoSuchTable},
        {Query{"TLWBASE", "NAME", "x"}, ErrNo::NoValueGiven},
        {SelectAll("TLWBASE; Drop table TLWBASE"), ErrNo::NoSuchTable},
        {SelectAll("\"TLWBASE\""), ErrNo::NoSuchTable},
        {Query{"TLWBASE", "ID > 1 OR ID", 1}, ErrNo::NoValueGiven},
    };
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    // Dumps the whole database before the refused queries, to compare with after.
    const auto before = DataFixture::Dump(path);
    {
        auto file = OpenFile(path);
        for (const Case &c : cases) {
            CAPTURE(c.query.Text());
            CHECK(FailureNumber([&] { file->OpenQuery(c.query); }) == c.number);
        }
    }
    // Identical dumps show that none of the refused texts ran as a statement.
    CHECK(DataFixture::Dump(path) == before);
}

TEST_CASE("a quoted name selects exactly its row")
{
    struct Case {
        std::string name;
        int id; // -1: no row
    };
    // Names with double quotes, an apostrophe, or a quoted OR each match exactly their own row. A
    // text that is only a prefix of a name matches none.
    const Case cases[] = {
        {"Say \"hi\"", 2},
        {"O'Brien", 3},
        {"x\" OR \"1\"=\"1", 4},
        {"Say \"", -1},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        // A fresh file for each case, because every case renames a row.
        DataFixture fixture;
        const std::string path = fixture.Create(SmallFile);
        {
            auto file = OpenFile(path);
            auto recordset = file->OpenQuery(SelectByName("TLWBASE", c.name));
            if (c.id < 0) {
                CHECK(recordset->Eof());
                continue;
            }
            CHECK(recordset->Field("ID") == Value(c.id));
            // The column is named Taxa here, in a different case from its declaration.
            recordset->SetField("Taxa", "renamed");
            CHECK(recordset->Update());
            recordset->MoveLast();
            // MoveLast still lands on the same ID, so the recordset held exactly one row.
            CHECK(recordset->Field("ID") == Value(c.id)); // one row only
        }
        // group_concat gives the IDs as text. A result of "4" for the fourth case shows the update
        // touched that row and no other.
        CHECK(DataFixture::QueryValue(path, "SELECT group_concat(ID) FROM TLWBASE WHERE TAXA = 'renamed'")
              == Value(std::to_string(c.id)));
    }
}

TEST_CASE("fields by name and by position")
{
    DataFixture fixture;
    auto file = OpenFile(fixture.Create(SmallFile));
    auto recordset = file->OpenQuery(SelectById("TLWBASE", 1));
    // TLWBASE has five columns, so positions run 0 to 4 in declaration order: ID, TAXA, àGLU,
    // áGLU, FREQ.
    CHECK(recordset->FieldCount() == 5);
    // The two accented names are told apart; the uppercase accented name still finds àGLU, so the
    // case-blind lookup extends past ASCII, while the unaccented aGLU finds nothing.
    CHECK(recordset->Field("àGLU") == Value(10.0));
    CHECK(recordset->Field("áGLU") == Value(90.0));
    CHECK(recordset->Field("ÀGLU") == Value(10.0));
    CHECK(recordset->Field("taxa") == Value("B. capillosus"));
    CHECK(recordset->FieldAt(2) == Value(10.0));
    CHECK(recordset->FieldAt(3) == Value(90.0));
    CHECK(FailureNumber([&] { recordset->Field("aGLU"); }) == ErrNo::ItemNotFound);
    // Position 5 is one past the last column.
    CHECK(FailureNumber([&] { recordset->FieldAt(5); }) == ErrNo::ItemNotFound);

    // An empty result has no current row: reading, assigning and moving to the last row are all
    // refused.
    auto empty = file->OpenQuery(SelectById("TLWBASE", 9));
    CHECK(FailureNumber([&] { empty->Field("ID"); }) == ErrNo::NoCurrentRecord);
    CHECK(FailureNumber([&] { empty->SetField("TAXA", "x"); }) == ErrNo::NoCurrentRecord);
    CHECK(FailureNumber([&] { empty->MoveLast(); }) == ErrNo::NoCurrentRecord);
}

TEST_CASE("assignments reach the file only at Update, which tells whether the row changed")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    auto file = OpenFile(path);
    {
        auto recordset = file->OpenQuery(SelectById("TLWBASE", 1));
        recordset->SetField("Taxa", "dropped");
        // An assignment is visible in the recordset at once, but the file still holds the old
        // value.
        CHECK(recordset->Field("TAXA") == Value("dropped"));
        CHECK(DataFixture::QueryValue(path, TaxonOne) == Value("B. capillosus"));
        // released without Update
    }
    // Releasing the recordset without Update discards the assignment.
    CHECK(DataFixture::QueryValue(path, TaxonOne) == Value("B. capillosus"));

    auto recordset = file->OpenQuery(SelectById("TLWBASE", 1));
    recordset->SetField("Taxa", "stored");
    CHECK(recordset->Update());
    CHECK(DataFixture::QueryValue(path, TaxonOne) == Value("stored"));
    // Stored values are the row's own from now on: a second edit of the same row works.
    recordset->SetField("FREQ", 7);
    CHECK(recordset->Update());
    CHECK(DataFixture::QueryValue(path, "SELECT FREQ || '/' || TAXA FROM TLWBASE WHERE ID = 1") == Value("7/stored"));
    // Nothing assigned: nothing to store.
    CHECK(!recordset->Update());

    // A row written with the values it already holds is stored, but is no change; numbers
    // are compared as numbers, a single-precision one only to its own precision.
    struct Case {
        std::string column;
        Value value;
        bool changes;
    };
    // Each case opens row 1 fresh; it now holds TAXA stored, FREQ 7 and àGLU 10. The double 7.0
    // and the text "7" equal the integer 7, so they are no change, while 8 is. Single 10.0f equals
    // the stored 10; 10.5f does not.
    const Case cases[] = {
        {"TAXA", Value("stored"), false},
        {"FREQ", Value(7.0), false},
        {"FREQ", Value("7"), false},
        {"FREQ", Value(8), true},
        {"àGLU", Value::Single(10.0f), false},
        {"àGLU", Value::Single(10.5f), true},
    };
    for (const Case &c : cases) {
        CAPTURE(c.column);
        CAPTURE(c.value);
        auto again = file->OpenQuery(SelectById("TLWBASE", 1));
        again->SetField(c.column, c.value);
        CHECK(again->Update() == c.changes);
    }
    auto panel = file->OpenQuery(SelectPanel("QD"));
    // The stored Threshold is the double 10.1. The float 10.1f differs from it as a double, but
    // compared at single precision it is the same value, so Update reports no change.
    panel->SetField("Threshold", Value::Single(10.1f));
    CHECK(!panel->Update());
    // A month/day/year text that converts to the date already stored counts as no change.
    panel->SetField("lastupdated", "11/05/2012");
    CHECK(!panel->Update());
}

TEST_CASE("a file opened for reading only: Update tells what it would change and stores nothing")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    // The compendium holds the write lock meanwhile; readers go on.
    const OtherProgram compendium(path, OtherProgram::Lock::Writing);
    // Taken after the lock is held, so the comparisons at the end cover only what DataFile did.
    const std::string before = ContentOf(path);
    const std::vector<std::string> listing = Listing(fixture.Folder());
    DataFile file;
    // Read-only is set before the path and the open.
    file.SetReadOnly(true);
    file.SetDataPath(path);
    file.OpenDataFile();
    REQUIRE(file.IsOpen());
    {
        // A transaction can still be used on a read-only file.
        Transaction transaction(file);
        auto taxon = file.OpenQuery(SelectById("TLWBASE", 1));
        taxon->SetField("Taxa", "B. capillosus");
        // Writing the value the row already holds reports no change; a different value reports a
        // change, even though nothing is stored.
        CHECK(!taxon->Update());
        taxon->SetField("Taxa", "Pseud. capillosus");
        CHECK(taxon->Update());
        // The recordset keeps the row it would have stored.
        CHECK(taxon->Field("TAXA") == Value("Pseud. capillosus"));
        auto history = file.OpenQuery(SelectAll("updates"));
        // Appending a new row is also reported as a change without being written.
        history->AddNew();
        history->SetField("Reason", "Patch 0613");
        CHECK(history->Update());
        // Committing has nothing to write.
        transaction.Commit();
    }
    file.CloseDataFile();
    CHECK(ContentOf(path) == before);
    // Matching listings show that no journal or log file was left beside the file.
    CHECK(Listing(fixture.Folder()) == listing); // no journal
}

TEST_CASE("Update refuses a row that changed, went or has a twin")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    auto file = OpenFile(path);

    // Another connection changes FREQ after the row was read. Update then refuses even though it
    // assigns only Taxa, so a change to any column counts.
    auto changed = file->OpenQuery(SelectById("TLWBASE", 1));
    DataFixture::Execute(path, "UPDATE TLWBASE SET FREQ = 5 WHERE ID = 1;");
    changed->SetField("Taxa", "lost");
    CHECK(FailureNumber([&] { changed->Update(); }) == ErrNo::RowNotLocated);

    // The row is deleted after it was read, so there is nothing left to update.
    auto removed = file->OpenQuery(SelectById("TLWBASE", 2));
    DataFixture::Execute(path, "DELETE FROM TLWBASE WHERE ID = 2;");
    removed->SetField("Taxa", "lost");
    CHECK(FailureNumber([&] { removed->Update(); }) == ErrNo::RowNotLocated);

    // The first Twins row equals the second in every column and there is no key, so the row cannot
    // be picked out.
    auto twins = file->OpenQuery(SelectAll("Twins"));
    twins->SetField("Note", "lost");
    CHECK(FailureNumber([&] { twins->Update(); }) == ErrNo::RowNotLocated);

    // None of the three refused writes stored anything: no TAXA is lost and both Twins rows still
    // hold n.
    CHECK(DataFixture::QueryValue(path, "SELECT count(*) FROM TLWBASE WHERE TAXA = 'lost'") == Value(0));
    CHECK(DataFixture::QueryValue(path, "SELECT count(*) FROM Twins WHERE Note = 'n'") == Value(2));
}

TEST_CASE("AddNew appends a row")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    auto file = OpenFile(path);
    auto history = file->OpenQuery(SelectAll("updates"));
    // On an empty table Bof and Eof are both true at once.
    CHECK((history->Bof() && history->Eof()));
    // AddNew puts the recordset on a new row, so it is no longer at Eof.
    history->AddNew();
    CHECK(!history->Eof());
    history->SetField("Date", DateTime{2026, 12, 12});
    history->SetField("Minor", 0);
    history->SetField("Build", 771);
    history->SetField("Reason", "Patch 0613");
    CHECK(history->Update());
    // Exactly one row is added. The DateTime is stored as year-month-day text and Build is stored
    // with integer type in the SMALLINT column.
    CHECK(DataFixture::Query(path, "SELECT Date, Minor, Build, Reason, typeof(Build) FROM updates")
          == DataFixture::Rows{{Value("2026-12-12"), Value(0), Value(771), Value("Patch 0613"), Value("integer")}});
}

TEST_CASE("values are stored by the column's kind")
{
    struct Case {
        std::string column;
        Value value;
        // A case's expected result is either typeof and value joined by a colon, or the failure
        // number as text, so one string compare covers both.
        std::string stored; // typeof || ':' || value, or the failure number
    };
    // Month/day/year texts, with or without leading zeros, are stored as year-month-day text; a
    // text that is no date, or a day the month lacks, fails conversion. An empty Value stores
    // null. Spaces around a number are dropped. The integer 7 becomes the real 7.0 in the DOUBLE
    // column. The float 0.1f is stored as 0.1, not as the longer double nearest that float.
    const Case cases[] = {
        {"lastupdated", Value("06/18/2013"), "text:2013-06-18"},
        {"lastupdated", Value("6/8/2013"), "text:2013-06-08"},
        {"lastupdated", Value(DateTime{2009, 10, 22}), "text:2009-10-22"},
        {"lastupdated", Value("soon"), std::to_string(ErrNo::DataTypeConversion)},
        {"lastupdated", Value("02/30/2013"), std::to_string(ErrNo::DataTypeConversion)},
        {"DBVersion", Value("6.13"), "text:6.13"},
        {"DBVersion", Value(), "null:"},
        {"Threshold", Value(" 12.5 "), "real:12.5"},
        {"Threshold", Value("many"), std::to_string(ErrNo::DataTypeConversion)},
        {"Threshold", Value::Single(0.1f), "real:0.1"},
        {"Threshold", Value(7), "real:7.0"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.column);
        CAPTURE(c.value);
        // A fresh file for each case, so every case starts from the original QD row.
        DataFixture fixture;
        const std::string path = fixture.Create(SmallFile);
        auto file = OpenFile(path);
        auto panel = file->OpenQuery(SelectPanel("QD"));
        // The conversion failure may come from either SetField or Update; the test accepts it from
        // either.
        const int failure = FailureNumber([&] {
            panel->SetField(c.column, c.value);
            panel->Update();
        });
        // Zero means no failure, and only then is the stored value read back. ifnull makes a null
        // read as "null:" instead of a null result.
        const std::string result = failure != 0
            ? std::to_string(failure)
            : DataFixture::QueryValue(path, "SELECT typeof(" + c.column + ") || ':' || ifnull(" + c.column
                                                + ", '') FROM Panels WHERE panelcode = 'QD'").AsText();
        CHECK(result == c.stored);
    }
}

TEST_CASE("a closed recordset and a closed file refuse work")
{
    DataFixture fixture;
    auto file = OpenFile(fixture.Create(SmallFile));
    auto recordset = file->OpenQuery(SelectById("TLWBASE", 1));
    // After Close, every further call is refused, even Eof and a second Close.
    recordset->Close();
    CHECK(recordset->State() == Recordset::StateClosed);
    CHECK(FailureNumber([&] { recordset->Eof(); }) == ErrNo::ObjectClosed);
    CHECK(FailureNumber([&] { recordset->Field("ID"); }) == ErrNo::ObjectClosed);
    CHECK(FailureNumber([&] { recordset->Close(); }) == ErrNo::ObjectClosed);

    // This recordset outlives the close of its file.
    auto outlived = file->OpenQuery(SelectById("TLWBASE", 1));
    file->CloseDataFile();
    // The assignment is still accepted because it stays in the recordset; only Update, which needs
    // the file, fails.
    outlived->SetField("Taxa", "x");
    CHECK(FailureNumber([&] { outlived->Update(); }) == ErrNo::ObjectClosed);
    // Beginning a transaction on a closed file throws from the constructor.
    CHECK(FailureNumber([&] { Transaction transaction(*file); }) == ErrNo::ObjectClosed);
    CHECK(FailureNumber([&] { file->CheckIntact(); }) == ErrNo::ObjectClosed);
}

TEST_CASE("a transaction keeps its writes only when committed")
{
    // The same writes run twice: once committed, once left to the transaction's end without
    // Commit.
    for (const bool commit : {true, false}) {
        CAPTURE(commit);
        DataFixture fixture;
        const std::string path = fixture.Create(SmallFile);
        auto file = OpenFile(path);
        {
            Transaction transaction(*file);
            CHECK(file->InTransaction());
            auto recordset = file->OpenQuery(SelectById("TLWBASE", 1));
            recordset->SetField("Taxa", "ours");
            CHECK(recordset->Update());
            // Inside the transaction a failed write is left for its end to undo.
            auto twins = file->OpenQuery(SelectAll("Twins"));
            twins->SetField("Note", "lost");
            CHECK(FailureNumber([&] { twins->Update(); }) == ErrNo::RowNotLocated);
            // Without Commit, the transaction's end rolls back both the stored rename and the
            // failed write.
            if (commit)
                transaction.Commit();
        }
        CHECK(!file->InTransaction());
        // The file is closed before the independent reads below.
        file->CloseDataFile();
        CHECK(DataFixture::QueryValue(path, TaxonOne) == Value(commit ? "ours" : "B. capillosus"));
        // A count of 2 after commit shows the failed write had reached both rows; a count of 0
        // after rollback shows the end undid it.
        CHECK(DataFixture::QueryValue(path, "SELECT count(*) FROM Twins WHERE Note = 'lost'")
              == Value(commit ? 2 : 0));
    }
}

TEST_CASE("a transaction begun inside another joins it: only the outer one stores")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    auto file = OpenFile(path);
    {
        Transaction outer(*file);
        {
            // The inner transaction joins the outer one instead of starting its own.
            Transaction inner(*file);
            auto recordset = file->OpenQuery(SelectById("TLWBASE", 1));
            recordset->SetField("Taxa", "ours");
            CHECK(recordset->Update());
            // The inner Commit stores nothing by itself; the file is still in the outer
            // transaction.
            inner.Commit();
        }
        CHECK(file->InTransaction());
    }
    // The outer transaction ends without Commit, so the inner transaction's committed write is
    // rolled back as well.
    CHECK(!file->InTransaction());
    file->CloseDataFile();
    CHECK(DataFixture::QueryValue(path, TaxonOne) == Value("B. capillosus"));
}

TEST_CASE("an intact, writable file passes the checks, which write nothing")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    const std::string before = ContentOf(path);
    auto file = OpenFile(path);
    // Both checks return without throwing on a good file.
    file->CheckIntact();
    file->CheckWritable();
    // CheckWritable leaves no transaction open behind it.
    CHECK(!file->InTransaction());
    file->CloseDataFile();
    // Same bytes and a single name in the folder: the checks write nothing and leave no journal.
    CHECK(ContentOf(path) == before);
    CHECK(Listing(fixture.Folder()) == std::vector<std::string>{"ORVAData.mdb"});
}

TEST_CASE("a text that is not UTF-8 does not keep a keyed row from being found")
{
    struct Case {
        std::string name;
        std::string table;
        std::string before;    // SQL run before the row is read
        std::string meanwhile; // SQL run between reading and writing it
        int failure;
    };
    // Bytes stored as a blob read back as a text that SQLite holds unequal to any text.
    const Case cases[] = {
        {"keyed row, the column written", "TLWBASE", "UPDATE TLWBASE SET TAXA = X'41FF42' WHERE ID = 1;", "", 0},
        {"keyed row, another column", "TLWBASE", "UPDATE TLWBASE SET FREQ = X'FF' WHERE ID = 1;", "", 0},
        {"keyed row changed by someone else", "TLWBASE", "UPDATE TLWBASE SET TAXA = X'41FF42' WHERE ID = 1;",
         "UPDATE TLWBASE SET FREQ = 8 WHERE ID = 1;", ErrNo::RowNotLocated},
        {"row without a key", "Twins", "UPDATE Twins SET Note = X'41FF42' WHERE rowid = 1;", "", ErrNo::RowNotLocated},
    };
    // In the first two cases the keyed row is still found through its ID, so the odd text does no
    // harm. In the third, a real change by another writer is still caught. In the fourth, the row
    // has no key, so it must be matched by its values, and the odd text defeats that.
    for (const Case &c : cases) {
        INFO(c.name);
        DataFixture fixture;
        const std::string path = fixture.Create(SmallFile);
        // Runs before the file is opened, so the row is read already holding the odd text.
        DataFixture::Execute(path, c.before);
        auto file = OpenFile(path);
        const bool keyed = c.table == "TLWBASE";
        // The keyed cases read row 1 by ID; the unkeyed case takes the first Twins row.
        auto row = file->OpenQuery(keyed ? SelectById("TLWBASE", 1) : SelectAll("Twins"));
        // Runs between reading the row and writing it, like another program's change.
        if (!c.meanwhile.empty())
            DataFixture::Execute(path, c.meanwhile);
        row->SetField(keyed ? "Taxa" : "Name", "found");
        // A failure of 0 means Update stored the row.
        CHECK(FailureNumber([&] { row->Update(); }) == c.failure);
    }
}

TEST_CASE("a locked file fails the write after waiting, with SQLite's code")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    auto file = OpenFile(path);
    auto recordset = file->OpenQuery(SelectById("TLWBASE", 1));
    {
        // The other program holds an exclusive lock until the end of this scope.
        OtherProgram other(path, OtherProgram::Lock::Exclusive);
        recordset->SetField("Taxa", "locked out");
        // FailureOf runs the lambda and returns the exception of the given type that it threw. The
        // write waits and then fails with SQLite's busy code, told as Locked.
        const EngineError failure = FailureOf<EngineError>([&] { recordset->Update(); });
        CHECK(failure.Kind() == FailureKind::Locked);
        CHECK(failure.Number() == ErrNo::Locked);
        CHECK(failure.Code().sqliteCode == SQLITE_BUSY);

        // CheckWritable turns the same lock into a RunError. Its text asks the user to close the
        // other program and ends with SQLite's own message in parentheses.
        const RunError told = FailureOf<RunError>([&] { file->CheckWritable(); });
        CHECK(told.Number() == ErrNo::FileInUse);
        CHECK(told.Description()
              == "The data file is in use by another program; close the compendium and try again (database is locked).");
        // The failed check leaves no transaction open.
        CHECK(!file->InTransaction());
    }
    // Once the lock is gone, the row still holds its old value.
    CHECK(DataFixture::QueryValue(path, TaxonOne) == Value("B. capillosus"));
}

#ifndef _WIN32
// Windows neither renames a file that is open nor keeps root from writing one under Wine; the
// Windows programs' own tests make the file immutable from outside instead.
TEST_CASE("a file that cannot be written fails the check as read-only")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    auto file = OpenFile(path);
    auto recordset = file->OpenQuery(SelectById("TLWBASE", 1));
    // SQLite refuses to write a file that was moved away while open, whoever runs the test.
    fs::rename(path, path + ".moved");

    // The check reports this as read-only, with SQLite's message in parentheses.
    const RunError told = FailureOf<RunError>([&] { file->CheckWritable(); });
    CHECK(told.Number() == ErrNo::ReadOnly);
    CHECK(told.Description() == "The data file or its folder cannot be written (attempt to write a readonly database).");
    CHECK(!file->InTransaction());

    recordset->SetField("Taxa", "not stored");
    const EngineError failure = FailureOf<EngineError>([&] { recordset->Update(); });
    CHECK(failure.Kind() == FailureKind::ReadOnly);
    CHECK(failure.Number() == ErrNo::ReadOnly);
    // The extended code is kept, not only the primary read-only code.
    CHECK(failure.Code().sqliteCode == SQLITE_READONLY_DBMOVED);
}
#endif

TEST_CASE("writes through a write-ahead log are each on disk when stored, the file held whole, and it gets its journal back")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    const std::string stopped = fixture.Folder() + "/stopped.mdb";
    // Writes a new TAXA into row 1 and expects Update to report a change.
    const auto rename = [](DataFile &file, const std::string &name) {
        auto recordset = file.OpenQuery(SelectById("TLWBASE", 1));
        recordset->SetField("Taxa", name);
        CHECK(recordset->Update());
    };
    struct Case {
        const char *name;
        // keep is passed to WriteThroughLog; logAfter is the journal mode expected once the file
        // is closed.
        bool logBefore; // the file is in write-ahead mode before the writes
        bool keep;
        bool logAfter;
    };
    // A file with a rollback journal returns to it after the writes. A file already in write-ahead
    // mode stays in it when keep is set. Without keep, a write-ahead mode found on the file, as a
    // stopped run would leave it, gives way to the journal.
    for (const Case &c : {Case{"a file with a rollback journal gets it back", false, false, false},
                          Case{"a file with a log keeps it", true, true, true},
                          Case{"a log a stopped run left gives way to the journal", true, false, false}}) {
        CAPTURE(c.name);
        // Each case starts from a new file, and the earlier case's stopped copy is removed so
        // copy_file does not fail.
        fs::remove(path);
        fs::remove(stopped);
        fixture.Create(SmallFile);
        if (c.logBefore)
            DataFixture::Execute(path, "PRAGMA journal_mode = WAL;");
        // Confirms the starting journal mode before DataFile touches the file.
        REQUIRE(KeepsWriteAheadLog(path) == c.logBefore);
        {
            auto file = OpenFile(path);
            // From here on the file is written in write-ahead mode, whatever mode it started in.
            file->WriteThroughLog(c.keep);
            rename(*file, "first");
            // Stopped here, the file and its log hold the stored write.
            fs::copy_file(path, stopped);
            fs::copy_file(path + "-wal", stopped + "-wal");
            CHECK(KeepsWriteAheadLog(path));
            // No other program can take even a read lock now, so the file is held whole between
            // the writes.
            CHECK(!OtherProgram::TakeAtOnce(path, OtherProgram::Lock::Reading));
            rename(*file, "second");
        }
        // The copy holds the first write, so each write was on disk as soon as Update returned.
        CHECK(DataFixture::QueryValue(stopped, TaxonOne) == Value("first"));
        CHECK(DataFixture::QueryValue(path, TaxonOne) == Value("second"));
        CHECK(KeepsWriteAheadLog(path) == c.logAfter);
        // After the close, the log, its shared-memory file and any journal are all gone.
        CHECK(!fs::exists(path + "-wal"));
        CHECK(!fs::exists(path + "-shm"));
        CHECK(!fs::exists(path + "-journal"));
    }
}

TEST_CASE("a file another program is reading keeps its journal, and its writes wait for that reader as before")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    auto file = OpenFile(path);
    {
        // Another program holds a read lock while DataFile is asked to write through a log.
        OtherProgram reader(path, OtherProgram::Lock::Reading);
        file->WriteThroughLog(false);
    }
    auto recordset = file->OpenQuery(SelectById("TLWBASE", 1));
    recordset->SetField("Taxa", "journalled");
    CHECK(recordset->Update());
    // The file stays in rollback-journal mode and no log appears.
    CHECK(!KeepsWriteAheadLog(path));
    CHECK(!fs::exists(path + "-wal"));
    // Not held whole: another program reads between the writes.
    CHECK(OtherProgram::TakeAtOnce(path, OtherProgram::Lock::Reading));
    file->CloseDataFile();
    CHECK(DataFixture::QueryValue(path, TaxonOne) == Value("journalled"));
}

TEST_CASE("a damaged table fails the integrity check and its reads")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    // The damage is in one table, not in the file's header, so the file still opens.
    DamageTable(path, "TLWBASE");
    auto file = OpenFile(path);
    REQUIRE(file->IsOpen());

    const RunError told = FailureOf<RunError>([&] { file->CheckIntact(); });
    CHECK(told.Number() == ErrNo::DataFileDamaged);
    // rfind with position 0 can only match at the start, so this checks that the description
    // begins with the text; SQLite's message follows it.
    CHECK(told.Description().rfind("The data file is damaged (", 0) == 0);

    // The copy is checked as it is taken: a damaged file is told as such, and no copy stays.
    const auto listing = Listing(fixture.Folder());
    // The copy checks the data as it copies, so a damaged source fails as DataFileDamaged.
    const RunError copying = FailureOf<RunError>([&] { file->CopyTo(fixture.Folder() + "/copy.mdb"); });
    CHECK(copying.Number() == ErrNo::DataFileDamaged);
    CHECK(Listing(fixture.Folder()) == listing);

    const EngineError failure = FailureOf<EngineError>([&] { file->OpenQuery(SelectAll("TLWBASE")); });
    CHECK(failure.Kind() == FailureKind::Damaged);
    CHECK(failure.Number() == ErrNo::DataFileDamaged);
    // The low byte of an extended SQLite code is its primary code, so the mask accepts any CORRUPT
    // variant.
    CHECK((failure.Code().sqliteCode & 0xff) == SQLITE_CORRUPT);
}

TEST_CASE("engine codes map to the program's kinds and numbers")
{
    struct Case {
        EngineError error;
        FailureKind kind;
        std::int32_t number;
    };
    // SQLite codes are sorted by their primary code: a shared-cache lock counts as Locked, a
    // unique-constraint failure as Other. ODBC states IM002 and IM003 mean a missing driver, and
    // the timeout states HYT00 and S1T00 mean Locked. Under HY000 the native number decides, and a
    // SQLite code given as a native number is read as that code. The errno value separates a full
    // disk, a read error and a long path; a missing file stays Other.
    const Case cases[] = {
        {EngineError::FromSqlite(SQLITE_BUSY, ""), FailureKind::Locked, ErrNo::Locked},
        {EngineError::FromSqlite(SQLITE_LOCKED_SHAREDCACHE, ""), FailureKind::Locked, ErrNo::Locked},
        {EngineError::FromSqlite(SQLITE_READONLY, ""), FailureKind::ReadOnly, ErrNo::ReadOnly},
        {EngineError::FromSqlite(SQLITE_CORRUPT, ""), FailureKind::Damaged, ErrNo::DataFileDamaged},
        {EngineError::FromSqlite(SQLITE_NOTADB, ""), FailureKind::Damaged, ErrNo::DataFileDamaged},
        {EngineError::FromSqlite(SQLITE_CONSTRAINT_UNIQUE, ""), FailureKind::Other, ErrNo::EngineFailure},
        {EngineError::FromOdbc("IM002", 0, ""), FailureKind::DriverMissing, ErrNo::EngineFailure},
        {EngineError::FromOdbc("IM003", 0, ""), FailureKind::DriverMissing, ErrNo::EngineFailure},
        {EngineError::FromOdbc("HYT00", 0, ""), FailureKind::Locked, ErrNo::Locked},
        {EngineError::FromOdbc("S1T00", 0, ""), FailureKind::Locked, ErrNo::Locked},
        {EngineError::FromOdbc("HY000", 3218, ""), FailureKind::Locked, ErrNo::Locked},
        {EngineError::FromOdbc("HY000", 3260, ""), FailureKind::Locked, ErrNo::Locked},
        {EngineError::FromOdbc("HY000", -1032, ""), FailureKind::Locked, ErrNo::Locked},
        {EngineError::FromOdbc("HY000", 3262, ""), FailureKind::Locked, ErrNo::Locked},
        {EngineError::FromOdbc("HY000", 3027, ""), FailureKind::ReadOnly, ErrNo::ReadOnly},
        {EngineError::FromOdbc("HY000", 3049, ""), FailureKind::Damaged, ErrNo::DataFileDamaged},
        {EngineError::FromOdbc("HY000", SQLITE_BUSY, ""), FailureKind::Locked, ErrNo::Locked},
        {EngineError::FromOdbc("HY000", SQLITE_READONLY, ""), FailureKind::ReadOnly, ErrNo::ReadOnly},
        {EngineError::FromOdbc("42000", 0, ""), FailureKind::Other, ErrNo::EngineFailure},
        // A disk that will not read is no damage of the file; a full disk and a long path say so.
        {EngineError::FromSqlite(SQLITE_IOERR_READ, "", EIO), FailureKind::DiskError, ErrNo::DiskError},
        {EngineError::FromSqlite(SQLITE_IOERR_SHORT_READ, ""), FailureKind::DiskError, ErrNo::DiskError},
        {EngineError::FromSqlite(SQLITE_IOERR_WRITE, "", ENOSPC), FailureKind::DiskFull, ErrNo::DiskFull},
        {EngineError::FromSqlite(SQLITE_FULL, ""), FailureKind::DiskFull, ErrNo::DiskFull},
        {EngineError::FromSqlite(SQLITE_CANTOPEN, "", ENAMETOOLONG), FailureKind::PathTooLong, ErrNo::InvalidPath},
        {EngineError::FromSqlite(SQLITE_CANTOPEN_FULLPATH, ""), FailureKind::PathTooLong, ErrNo::InvalidPath},
        {EngineError::FromSqlite(SQLITE_CANTOPEN, "", ENOENT), FailureKind::Other, ErrNo::EngineFailure},
        {EngineError::FromSystem(ENOSPC, ""), FailureKind::DiskFull, ErrNo::DiskFull},
        {EngineError::FromSystem(EIO, ""), FailureKind::DiskError, ErrNo::DiskError},
    };
    for (const Case &c : cases) {
        // All three parts of the code are captured, so a failing case shows which source it came
        // from.
        CAPTURE(c.error.Code().sqliteCode);
        CAPTURE(c.error.Code().sqlState);
        CAPTURE(c.error.Code().nativeError);
        CHECK(c.error.Kind() == c.kind);
        CHECK(c.error.Number() == c.number);
    }
}

TEST_CASE("the copy is the file as it is, and never replaces a file")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    const std::string copy = fixture.Folder() + "/copy.mdb";
    auto file = OpenFile(path);

    // The copy is taken from an open file, which stays open and readable afterwards.
    file->CopyTo(copy);
    CHECK(DataFixture::Dump(copy) == DataFixture::Dump(path));
    CHECK(file->IsOpen());
    CHECK(!file->OpenQuery(SelectById("TLWBASE", 1))->Eof());
    // The .partial name is where the copy is written before it takes its final name, and it is
    // gone afterwards.
    CHECK(!fs::exists(copy + ".partial"));

    // A dry run writes its copy of a file that only the owner may read.
    const std::string ofReadOnly = fixture.Folder() + "/copy-of-read-only.mdb";
    // The source is made readable only by its owner for this copy, and its rights are restored
    // before the check. The copy itself must still be writable by the owner.
    fs::permissions(path, fs::perms::owner_read);
    file->CopyTo(ofReadOnly);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    CHECK((fs::status(ofReadOnly).permissions() & fs::perms::owner_write) == fs::perms::owner_write);

    const std::string first = ContentOf(copy);
    // The source is changed, so a copy that replaced the first one would show it.
    DataFixture::Execute(path, "DELETE FROM TLWBASE;");
    // A second copy onto an existing name is refused with PathFileAccess, and its message names
    // the path.
    const RunError refused = FailureOf<RunError>([&] { file->CopyTo(copy); });
    CHECK(refused.Number() == ErrNo::PathFileAccess);
    CHECK(refused.Description() == "The backup copy " + copy + " could not be made (a file of that name exists).");
    CHECK(ContentOf(copy) == first);
}

TEST_CASE("a copy that cannot be made leaves nothing behind")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    const std::string copy = fixture.Folder() + "/copy.mdb";
    // Something that is not a file stands where the copy is made.
    fs::create_directories(copy + ".partial/in the way");
    auto file = OpenFile(path);
    CHECK(FailureNumber([&] { file->CopyTo(copy); }) == ErrNo::PathFileAccess);
    CHECK(!fs::exists(copy));
    // The failure leaves no copy and leaves the folder in its way untouched.
    CHECK(fs::exists(copy + ".partial/in the way"));
}

TEST_CASE("the copy holds what a write-ahead log or a hot journal beside the file holds")
{
    DataFixture fixture;
    const std::string path = fixture.Create(SmallFile);
    const std::string copy = fixture.Folder() + "/copy.mdb";
    // A plain byte copy of the main file alone, to show what a copy that ignored the log or
    // journal would hold.
    const std::string fileAlone = fixture.Folder() + "/alone.mdb";

    SUBCASE("committed writes still in the log")
    {
        // The other writer keeps its committed row in the write-ahead log rather than in the main
        // file while it exists.
        LogWriter other(path, "INSERT INTO TLWBASE VALUES (5, 'Logged', 50, 50, 100);");
        auto file = OpenFile(path);
        file->CopyTo(copy);
        fs::copy_file(path, fileAlone);
        // The main file alone has the original 4 rows; the copy has 5, so it includes the logged
        // row.
        CHECK(DataFixture::QueryValue(fileAlone, "SELECT count(*) FROM TLWBASE") == Value(4));
        CHECK(DataFixture::QueryValue(copy, "SELECT count(*) FROM TLWBASE") == Value(5));
    }
    SUBCASE("a write cut off in the middle")
    {
        // Adds ids 10 to 400, that is 391 rows, each with 400 hex characters, so the interrupted
        // update below spans many pages.
        DataFixture::Execute(path, "WITH RECURSIVE n(x) AS (SELECT 10 UNION ALL SELECT x + 1 FROM n WHERE x < 400) "
                                   "INSERT INTO TLWBASE SELECT x, hex(randomblob(200)), x, x, 100 FROM n;");
        const auto before = DataFixture::Dump(path);
        const std::string crashed = fixture.Folder() + "/crashed.mdb";
        // Leaves crashed as a file with a hot journal, as though the update had been cut off
        // partway.
        LeaveHotJournal(path, "UPDATE TLWBASE SET FREQ = -ID, TAXA = hex(randomblob(200));", crashed);
        fs::copy_file(crashed, fileAlone);
        // Without its journal, the file shows the half-written update: some FREQ is already
        // negative.
        CHECK(DataFixture::QueryValue(fileAlone, "SELECT min(FREQ) FROM TLWBASE").AsInteger() < 0);

        auto file = OpenFile(crashed);
        file->CopyTo(copy);
        // The copy equals the file before the update, so the hot journal was rolled back into it.
        CHECK(DataFixture::Dump(copy) == before);
    }
}
