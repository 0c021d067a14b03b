// The data layer on an Access file, through the test ODBC driver's Access route
// (tests/win32/odbcdriver/), which answers as Microsoft's Access driver is documented to: its
// types, no primary keys, backquoted names, the MSys tables, Text columns of a length, Memo
// columns, Date/Time values. A habit of SQLite's in the program fails here.
#include "datafile/CompendiumTables.h"
#include "datafile/DataFile.h"
#include "datafile/EngineError.h"
#include "datafile/OdbcEngine.h"
#include "datafile/Recordset.h"
#include "foundation/RunError.h"
#include "support/DataFixture.h"
#include "support/FailureOf.h"
#include "support/Files.h"
#include "support/ValuePrinting.h"

#include <doctest/doctest.h>

#include <clocale>
#include <iterator>

using CompendiumTables::SelectById;

namespace {

// The driver manager converts the program's text for the driver by the locale.
const bool LocaleFromEnvironment = std::setlocale(LC_ALL, "") != nullptr;

// Columns of each type the compendium's files hold, in a table without a key and one with.
const char *const Rows = R"sql(
CREATE TABLE Typed (ID INTEGER NOT NULL PRIMARY KEY, Code TEXT(10), Name VARCHAR(50), Note MEMO, Plain TEXT,
                    Stamp DATETIME, Small SHORT, Whole LONG, Counted COUNTER, Single SINGLE, Real DOUBLE,
                    Flag BIT, Price CURRENCY, Tiny BYTE);
INSERT INTO Typed VALUES (1, 'QD', 'Quanta QD', 'A note.', 'plain', '2012-11-05 14:30:05.000', 7, 70000, 1,
                          0.5, 0.282907, 1, 12.5, 3);
CREATE TABLE Keyless (Code TEXT(10), Note MEMO, Stamp DATETIME);
INSERT INTO Keyless VALUES ('QD', 'Same code, one note.', '2012-11-05 14:30:05.000');
INSERT INTO Keyless VALUES ('QD', 'Same code, another note.', '2012-11-05 14:30:05.000');
)sql";

// An Access file whose rows the test driver serves from "<file>.sqlite" beside it.
std::string AccessFile(DataFixture &fixture)
{
    // The rows live in a SQLite file named after the Access file plus ".sqlite", made from the
    // Rows script.
    const std::string rows = fixture.Create(Rows, "ORVAData.mdb.sqlite");
    const std::string path = fixture.Folder() + "/ORVAData.mdb";
    // The length is given because the literal holds zero bytes, where a C-string constructor would
    // stop; the text the fixture returned follows these 20 bytes.
    const std::string header = std::string("\0\1\0\0Standard Jet DB\0", 20) + rows;
    // Zeros pad the file to 2048 bytes.
    WriteContent(path, header + std::string(2048 - header.size(), '\0'));
    return path;
}

std::unique_ptr<DataFile> Opened(const std::string &path)
{
    auto file = std::make_unique<DataFile>();
    file->SetDataPath(path);
    file->OpenDataFile();
    // The open failure's text is shown if the REQUIRE below fails.
    INFO(file->OpenFailure());
    REQUIRE(file->IsOpen());
    return file;
}

} // namespace

TEST_CASE("columns have the Access driver's types, and a key is found without SQLPrimaryKeys")
{
    DataFixture fixture;
    const auto engine = OpenOdbcEngine(AccessFile(fixture), OdbcDrivers::MicrosoftAccess());
    // Asked in lower case, yet the schema carries the stored name "Typed", as checked below.
    const TableSchema schema = engine->ReadSchema("typed");
    const struct {
        const char *column;
        int sqlType;
        std::size_t size;
        int digits;
        ColumnKind kind;
    } cases[] = {
        {"ID", 4, 10, 0, ColumnKind::Numeric},         {"Code", -9, 10, 0, ColumnKind::Other},
        {"Name", -9, 50, 0, ColumnKind::Other},        {"Note", -10, 1073741823, 0, ColumnKind::LongText},
        {"Plain", -10, 1073741823, 0, ColumnKind::LongText}, {"Stamp", 93, 19, 0, ColumnKind::Date},
        {"Small", 5, 5, 0, ColumnKind::Numeric},       {"Whole", 4, 10, 0, ColumnKind::Numeric},
        {"Counted", 4, 10, 0, ColumnKind::Numeric},    {"Single", 7, 7, 0, ColumnKind::Numeric},
        {"Real", 8, 15, 0, ColumnKind::Numeric},       {"Flag", -7, 1, 0, ColumnKind::Numeric},
        {"Price", 2, 19, 4, ColumnKind::Numeric},      {"Tiny", -6, 3, 0, ColumnKind::Numeric},
    };
    // Equal counts mean no column beyond these fourteen is reported.
    REQUIRE(schema.columns.size() == std::size(cases));
    for (const auto &c : cases) {
        CAPTURE(c.column);
        const int column = schema.IndexOf(c.column);
        REQUIRE(column >= 0);
        // The numbers are ODBC SQL type codes, such as 4 for SQL_INTEGER, -9 for SQL_WVARCHAR and
        // 93 for SQL_TYPE_TIMESTAMP; a bare TEXT column reports as long text, like Memo.
        CHECK(schema.TypeOf(column).sqlType == c.sqlType);
        CHECK(schema.TypeOf(column).size == c.size);
        // Only Price, a CURRENCY column, has decimal digits: 19 in all, 4 after the point.
        CHECK(schema.TypeOf(column).digits == c.digits);
        CHECK(schema.kinds[static_cast<std::size_t>(column)] == c.kind);
    }
    CHECK(schema.name == "Typed");
    // ID, column 0, is found as the key although the driver reports no primary keys.
    CHECK(schema.keyColumns == std::vector<int>{0});
    CHECK(engine->ReadSchema("Keyless").keyColumns.empty());
}

TEST_CASE("names go in backquotes; a name in double quotes is a text to Jet and is refused")
{
    DataFixture fixture;
    const auto engine = OpenOdbcEngine(AccessFile(fixture), OdbcDrivers::MicrosoftAccess());
    CHECK(engine->QuoteIdentifier("Odd`name") == "`Odd``name`");
    const TableSchema schema = engine->ReadSchema("Typed");
    CHECK(engine->Select("SELECT * FROM " + engine->QuoteIdentifier("Typed"), {}, schema).size() == 1);
    const EngineError refused =
        FailureOf<EngineError>([&] { engine->Select("SELECT * FROM \"Typed\"", {}, schema); });
    CHECK(refused.Code().sqlState == "42000");
}

TEST_CASE("the MSys system tables are not the file's own")
{
    DataFixture fixture;
    const auto engine = OpenOdbcEngine(AccessFile(fixture), OdbcDrivers::MicrosoftAccess());
    // Only the two tables of the Rows script appear, with their row counts; the driver's MSys
    // tables are left out.
    CHECK(engine->TableRowCounts() == std::map<std::string, std::int64_t>{{"Keyless", 2}, {"Typed", 1}});
}

TEST_CASE("a row is found again by its values as Access holds them")
{
    // The note holds double quotes, an apostrophe and an accented letter, and grows past 600
    // characters, well over the 255 named in its case.
    std::string longNote = "Called \"B. pseudomallei\" in O'Brien's key. ";
    while (longNote.size() < 600)
        longNote += "Isolated from soil and water in tropical regions, as on Réunion; ";
    const struct {
        const char *name;
        Query select;
        const char *column;
        Value value;
        bool refused;
        std::string stored; // the column afterwards, in the rows file, '|' between rows
    } cases[] = {
        {"a Date/Time with a time of day, no key", Query{"Keyless", "Note", "Same code, one note."},
         "Stamp", "06/18/2013", false, "2013-06-18 00:00:00.000|2012-11-05 14:30:05.000"},
        {"a Date/Time with a time of day, with a key", SelectById("Typed", 1), "Stamp",
         DateTime{2013, 6, 18, 9, 15, 0}, false, "2013-06-18 09:15:00.000"},
        {"a Memo over 255 characters, no key", Query{"Keyless", "Note", "Same code, another note."},
         "Note", longNote, false, "Same code, one note.|" + longNote},
        {"a Text(10) refuses a longer text", SelectById("Typed", 1), "Code", "Burk. pseudomallei", true,
         "QD"},
        {"a Text(10) takes ten letters", SelectById("Typed", 1), "Code", "Prévotella", false,
         "Prévotella"},
    };
    for (const auto &c : cases) {
        CAPTURE(c.name);
        // A fresh fixture for each case, so one case's update cannot show in the next case's
        // stored values.
        DataFixture fixture;
        const std::string path = AccessFile(fixture);
        {
            // The file ends with this scope, before its rows file is read directly.
            auto file = Opened(path);
            auto row = file->OpenQuery(c.select);
            // Values go in as given: a date text, a DateTime, a long text, an 18-letter text, or a
            // ten-letter name with an accented letter that fits Text(10).
            row->SetField(c.column, c.value);
            // Passes when Update fails in exactly the refused cases, such as the 18-letter text
            // for the Text(10) Code column, which then keeps "QD".
            CHECK((FailureNumber([&] { row->Update(); }) != 0) == c.refused);
        }
        const std::string &table = c.select.table;
        // Joins the column over all rows in rowid order with '|'. In the first case, the keyless
        // row found by its Note gets the new midnight stamp, while the other row with the same
        // Code and Stamp keeps its own.
        CHECK(DataFixture::QueryValue(path + ".sqlite", "SELECT group_concat(\"" + std::string(c.column)
                                                             + "\", '|') FROM (SELECT * FROM " + table
                                                             + " ORDER BY rowid)")
              == Value(c.stored));
    }
}
