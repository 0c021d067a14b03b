// The edit primitives and the update history on real SQLite files: what each one writes,
// what it leaves alone, what it says it did, and how a failure is reported and handed on.
#include "datafile/CompendiumTables.h"
#include "datafile/DataFile.h"
#include "datafile/Recordset.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"
#include "edits/UpdateHistory.h"
#include "support/DataFixture.h"
#include "support/EditRecording.h"
#include "support/OtherProgram.h"
#include "support/ValuePrinting.h"

#include <doctest/doctest.h>

using CompendiumTables::SelectAll;

namespace {

using Dump = std::map<std::string, DataFixture::Rows>;

// Rows are kept in insertion order (no integer key), so "the first row the query returns"
// is the first one written here. Notes exist for IDs 0, -1, -2 and the lowest value so that
// a note replacement after a failed lookup would show up.
const char *const Panel = R"sql(
CREATE TABLE TLWBASE (ID INTEGER, TAXA TEXT, ADH DOUBLE);
INSERT INTO TLWBASE VALUES (1, 'B. capillosus', 10);
INSERT INTO TLWBASE VALUES (2, 'B. caccae', 20);
INSERT INTO TLWBASE VALUES (3, 'B. ovatus', 30);
INSERT INTO TLWBASE VALUES (8, 'B. vulgatus', 40);
INSERT INTO TLWBASE VALUES (9, 'Twin', 50);
INSERT INTO TLWBASE VALUES (4, 'Twin', 60);
INSERT INTO TLWBASE VALUES (5, 'Say "hi"', 70);
INSERT INTO TLWBASE VALUES (6, 'Say', 80);
INSERT INTO TLWBASE VALUES (40000, 'Too big', 90);
INSERT INTO TLWBASE VALUES (NULL, 'No id', 100);
INSERT INTO TLWBASE VALUES (-1, 'Minus one', 110);
CREATE TABLE TLWINFO (ID INTEGER, Comment TEXT);
INSERT INTO TLWINFO VALUES (1, 'Gram-negative rod.');
INSERT INTO TLWINFO VALUES (2, '');
INSERT INTO TLWINFO VALUES (3, NULL);
INSERT INTO TLWINFO VALUES (9, 'Nine.');
INSERT INTO TLWINFO VALUES (4, 'Four.');
INSERT INTO TLWINFO VALUES (5, 'Five.');
INSERT INTO TLWINFO VALUES (6, 'Six.');
INSERT INTO TLWINFO VALUES (0, 'Zero.');
INSERT INTO TLWINFO VALUES (-1, 'Minus one.');
INSERT INTO TLWINFO VALUES (-2, 'Minus two.');
INSERT INTO TLWINFO VALUES (-32768, 'Lowest.');
CREATE TABLE WBINFO (ID INTEGER, Remark TEXT);
INSERT INTO WBINFO VALUES (1, 'No comment column.');
CREATE TABLE GKMBASE (ID INTEGER, TAXA TEXT);
INSERT INTO GKMBASE VALUES (1, 'Old name');
)sql";

// The history table starts empty here; each case appends its own earlier rows behind this schema.
// With AUTOINCREMENT every inserted row gets a rising rowid, so "the last row" below is the
// highest rowid.
const char *const History = R"sql(
CREATE TABLE updates (ID INTEGER PRIMARY KEY AUTOINCREMENT, Date DATETIME, Minor SMALLINT, Build SMALLINT, Reason TEXT);
)sql";

// Every history record in this file carries this one fixed date. The expected appended row holds
// it as text, and a check below asks that the stored Date have SQLite type text.
const DateTime RunDate{2013, 6, 18};

// Everything an edit reaches, over one opened data file.
struct Session {
    // REQUIRE stops the test case at once if the file does not open, so no edit ever runs against
    // a closed file.
    explicit Session(const std::string &path)
    {
        file.SetDataPath(path);
        file.OpenDataFile();
        REQUIRE(file.IsOpen());
    }

    DataFile file;
    // Collects each failure the session reports. The checks read its reported list for the count
    // and for each entry's number, description and place.
    RecordingFailures errors;
    // Collects what the session shows while it works, such as the status texts the history write
    // puts up.
    RecordingDisplay display;
    // Members are built in declaration order, so this one is built after the file, errors and
    // display it is handed. Moving it above them would hand it a pointer and references to members
    // not yet constructed.
    EditSession edit{&file, errors, display};
};

// The dump with one column set to a value in every row of the table that has that ID.
Dump WithValue(Dump dump, const std::string &table, long long id, std::size_t column, const Value &value)
{
    // Every row whose first column, the ID, equals id gets the value, so two rows sharing an ID
    // would both change. A Null ID is tested before AsInteger is called and is skipped. Example:
    // id 9, column 1 in TLWINFO turns the row (9, 'Nine.') into (9, value).
    for (auto &row : dump[table]) {
        if (!row.at(0).IsNull() && row.at(0).AsInteger() == id)
            row[column] = value;
    }
    // The dump came in by value, so the caller's copy is left as it was and can serve as the base
    // for another expectation.
    return dump;
}

// Runs the edits in a session on a fresh file made from sql, and checks that they leave the
// file as it was.
template <typename Edits>
void CheckWritesNothing(const std::string &sql, Edits edits)
{
    // A new fixture and file for each call, so one case never sees another's writes.
    DataFixture fixture;
    const std::string path = fixture.Create(sql);
    const Dump before = DataFixture::Dump(path);
    {
        // The session is built inside its own scope so that it and its data file are gone again
        // before the file is dumped a second time.
        Session session(path);
        edits(session);
    }
    // The whole file is compared, so any table, row or value an edit wrote fails this check,
    // including one in a table it was never asked about.
    CHECK(DataFixture::Dump(path) == before);
}

// The description the failure cases expect to be reported for a table or query the file lacks,
// with its name quoted.
std::string NoSuchTable(const std::string &table)
{
    return "The data file has no table or query named '" + table + "'.";
}

// The missing item named, as a reader needs it.
std::string ItemNotFound(const std::string &column, const std::string &table)
{
    // The column is named first and its table after, as in ItemNotFound("Comment", "WBINFO"); both
    // go into the text as given.
    return "Item cannot be found in the collection corresponding to the requested name or ordinal: column \""
        + column + "\" of table " + table + ".";
}

// The id goes straight into the SQL text. typeof(NULL) is 'null', and concatenating NULL gives
// NULL, so ifnull answers "null" for a Null note and "text:" for an empty one. Example: ID 1 gives
// "text:Gram-negative rod.".
std::string NoteOf(const std::string &path, const std::string &table, int id)
{
    // Keeps Null apart from the empty text.
    return DataFixture::QueryValue(path, "SELECT ifnull(typeof(Comment) || ':' || Comment, 'null') FROM " + table
                                             + " WHERE ID = " + std::to_string(id))
        .AsText();
}

void CheckReported(const RecordingFailures &errors, int number, const std::string &description,
                   const std::string &place)
{
    // REQUIRE comes first so front() is never read on an empty list. Exactly one report is
    // demanded, so a failure reported twice on its way up also fails the case.
    REQUIRE(errors.reported.size() == 1);
    CHECK(errors.reported.front().number == number);
    CHECK(errors.reported.front().description == description);
    CHECK(errors.reported.front().place == place);
}

} // namespace

TEST_CASE("FindTaxon finds the first row carrying the whole name and writes nothing")
{
    struct Case {
        const char *name;
        TaxonLookup lookup;
    };
    // "Twin" is stored with ID 9 before ID 4, so expecting Found(9) shows that the first row in
    // insertion order wins, not the lowest ID. The trailing blank and the half-quoted name show
    // that the whole text is compared, quotes included.
    const Case cases[] = {
        {"B. capillosus", TaxonLookup::Found(1)},
        {"B. fragilis", TaxonLookup::NotFound()},
        {"Twin", TaxonLookup::Found(9)},        // on two rows: the first returned
        {"Say \"hi\"", TaxonLookup::Found(5)},  // double quote matched exactly
        {"Say \"", TaxonLookup::NotFound()},    // part of a quoted name
        {"B. capillosus ", TaxonLookup::NotFound()}, // compared whole
        {"Minus one", TaxonLookup::Found(-1)},  // a negative ID is a taxon
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        // The lambda captures c by reference. It runs inside CheckWritesNothing before the loop
        // moves on, so the reference is still valid.
        CheckWritesNothing(Panel, [&](Session &session) {
            const EditResult result = FindTaxon(session.edit, c.name, "TLWBASE");
            CHECK(result.taxon == c.lookup);
            // A lookup alone leaves the note Untouched and counts no row. It is also checked to
            // report nothing and to hand on no failure.
            CHECK(result.note == NoteOutcome::Untouched);
            CHECK(result.rowsChanged == 0);
            CHECK_FALSE(result.failure);
            CHECK(session.errors.reported.empty());
        });
    }
}

TEST_CASE("A failed edit is reported once with its place, writes nothing and leads to no note")
{
    enum class Edit { Find, Rename, Replace };
    struct Case {
        Edit edit;
        const char *text; // the name, or the note
        const char *table;
        int number;
        std::string description;
        const char *place;
    };
    // The Find and Rename cases use the rows whose ID is 40000, beyond the 16-bit range, or Null,
    // and a table RZEBASE the file lacks. The place names the edit together with its name or note,
    // so a report tells the reader which step failed.
    const Case cases[] = {
        {Edit::Find, "Too big", "TLWBASE", ErrNo::Overflow, "Overflow", "Error finding taxon Too big"},
        {Edit::Find, "No id", "TLWBASE", ErrNo::InvalidUseOfNull, "Invalid use of Null", "Error finding taxon No id"},
        {Edit::Find, "B. capillosus", "RZEBASE", ErrNo::NoSuchTable, NoSuchTable("RZEBASE"),
         "Error finding taxon B. capillosus"},
        {Edit::Rename, "Too big", "TLWBASE", ErrNo::Overflow, "Overflow", "Error changing taxon Too big to New name"},
        {Edit::Rename, "No id", "TLWBASE", ErrNo::InvalidUseOfNull, "Invalid use of Null",
         "Error changing taxon No id to New name"},
        {Edit::Rename, "B. capillosus", "RZEBASE", ErrNo::NoSuchTable, NoSuchTable("RZEBASE"),
         "Error changing taxon B. capillosus to New name"},
        {Edit::Replace, "A \"new\" note.", "RZEINFO", ErrNo::NoSuchTable, NoSuchTable("RZEINFO"),
         "Error changing taxon note to A \"new\" note."},
        // The ID is read before the assignment fails; the result must still tell the failure.
        {Edit::Replace, "A note.", "WBINFO", ErrNo::ItemNotFound, ItemNotFound("Comment", "WBINFO"),
         "Error changing taxon note to A note."},
    };
    for (const Case &c : cases) {
        CAPTURE(c.place);
        CheckWritesNothing(Panel, [&](Session &session) {
            // Default-constructed, then filled by whichever edit the case names; the switch covers
            // all three enumerators, so every case assigns it.
            EditResult result;
            switch (c.edit) {
            case Edit::Find:
                result = FindTaxon(session.edit, c.text, c.table);
                break;
            case Edit::Rename:
                result = RenameTaxon(session.edit, c.text, "New name", c.table, true);
                break;
            case Edit::Replace:
                // The taxon comes in as found with ID 1, so only the notes table or its Comment
                // column can fail here.
                result = ReplaceTaxonNote(session.edit, TaxonLookup::Found(1), c.text, c.table);
                break;
            }
            // Whatever failed, the lookup in the result reads Failed rather than NotFound, and
            // that Failed lookup is what the next call receives.
            CHECK(result.taxon == TaxonLookup::Failed());
            CHECK(result.note == NoteOutcome::Untouched);
            CHECK(result.rowsChanged == 0);
            REQUIRE(result.failure);
            CHECK(result.failure->Number() == c.number);
            CheckReported(session.errors, c.number, c.description, c.place);

            // The script hands the result on to the next note replacement.
            const EditResult note = ReplaceTaxonNote(session.edit, result.taxon, "Must not be written.", "TLWINFO");
            // The note call answers with NotFound and no failure of its own. The reported count
            // stays at one, so a Failed lookup handed on is not reported again.
            CHECK(note.taxon == TaxonLookup::NotFound());
            CHECK(note.note == NoteOutcome::Untouched);
            CHECK_FALSE(note.failure);
            CHECK(session.errors.reported.size() == 1);
        });
    }
}

TEST_CASE("RenameTaxon renames the first row with the old name and puts the designation before its note")
{
    // The value lies outside the 16-bit ID range, so no row can have it as a real ID; it only
    // marks the not-found case in the checks below.
    constexpr int Absent = 99999; // the ID column of a row whose old name no taxon carries
    struct Case {
        const char *oldName;
        const char *newName;
        bool addDesignation;
        int id;
        NoteOutcome note;
        const char *noteAfter; // the taxon's note afterwards; nullptr when unchanged
    };
    // The designation is "Previously designated as ", the old name and ". ", put before the old
    // note. An empty or Null note therefore leaves the sentence ending in its blank. ID 8 has no
    // TLWINFO row, so its name changes while the note outcome is NoNoteRow.
    const Case cases[] = {
        {"B. capillosus", "Pseud. capillosus", false, 1, NoteOutcome::Untouched, nullptr},
        {"B. capillosus", "Pseud. capillosus", true, 1, NoteOutcome::Written,
         "Previously designated as B. capillosus. Gram-negative rod."},
        {"B. caccae", "Pseud. caccae", true, 2, NoteOutcome::Written, "Previously designated as B. caccae. "},
        // A Null note gets the sentence too.
        {"B. ovatus", "Pseud. ovatus", true, 3, NoteOutcome::Written, "Previously designated as B. ovatus. "},
        {"B. vulgatus", "Pseud. vulgatus", true, 8, NoteOutcome::NoNoteRow, nullptr},
        {"B. fragilis", "Pseud. fragilis", true, Absent, NoteOutcome::Untouched, nullptr},
        {"Minus one", "Plus one", true, -1, NoteOutcome::Written, "Previously designated as Minus one. Minus one."},
        // On two rows: only the first.
        {"Twin", "Single", true, 9, NoteOutcome::Written, "Previously designated as Twin. Nine."},
        // A new name another row carries.
        {"B. caccae", "B. capillosus", false, 2, NoteOutcome::Untouched, nullptr},
        {"Say \"hi\"", "Say hello", true, 5, NoteOutcome::Written, "Previously designated as Say \"hi\". Five."},
    };
    for (const Case &c : cases) {
        CAPTURE(c.oldName);
        CAPTURE(c.addDesignation);
        DataFixture fixture;
        const std::string path = fixture.Create(Panel);
        Dump expected = DataFixture::Dump(path);
        {
            Session session(path);
            const EditResult renamed = RenameTaxon(session.edit, c.oldName, c.newName, "TLWBASE", c.addDesignation);
            // An absent name must come back NotFound, never Failed; every other case must come
            // back with the ID of the row that was renamed.
            CHECK(renamed.taxon == (c.id == Absent ? TaxonLookup::NotFound() : TaxonLookup::Found(TaxonID(c.id))));
            CHECK(renamed.note == c.note);
            // One row for the rename plus one for a written note. Example: the designated B.
            // capillosus case expects 2, the plain rename 1, and B. fragilis 0.
            CHECK(renamed.rowsChanged == (c.id == Absent ? 0 : 1) + (c.noteAfter ? 1 : 0));
            CHECK_FALSE(renamed.failure);
            CHECK(session.errors.reported.empty());
        }
        // NoteOf also shows the stored value's SQLite type is text, with the old note kept behind
        // the sentence.
        if (c.noteAfter)
            CHECK(NoteOf(path, "TLWINFO", c.id) == std::string("text:") + c.noteAfter);
        // Column 1 is TAXA in TLWBASE and Comment in TLWINFO. For "Twin" only ID 9 changes, so the
        // row with ID 4 keeps its name in the expectation.
        if (c.id != Absent)
            expected = WithValue(expected, "TLWBASE", c.id, 1, c.newName);
        if (c.noteAfter)
            expected = WithValue(expected, "TLWINFO", c.id, 1, c.noteAfter);
        CHECK(DataFixture::Dump(path) == expected);
    }
}

TEST_CASE("Renaming twice changes nothing more")
{
    DataFixture fixture;
    const std::string path = fixture.Create(Panel);
    Session session(path);
    // The first run renames and designates. The second finds no row called B. capillosus any more,
    // so it must not add a second sentence to the note.
    const EditResult first = RenameTaxon(session.edit, "B. capillosus", "Pseud. capillosus", "TLWBASE", true);
    CHECK(first.taxon == TaxonLookup::Found(1));
    const Dump afterFirst = DataFixture::Dump(path);
    const EditResult second = RenameTaxon(session.edit, "B. capillosus", "Pseud. capillosus", "TLWBASE", true);
    CHECK(second.taxon == TaxonLookup::NotFound());
    CHECK(second.note == NoteOutcome::Untouched);
    CHECK(second.rowsChanged == 0);
    CHECK(DataFixture::Dump(path) == afterFirst);
    // The note holds exactly one designation sentence in front of the old note.
    CHECK(NoteOf(path, "TLWINFO", 1) == "text:Previously designated as B. capillosus. Gram-negative rod.");
    CHECK(session.errors.reported.empty());
}

TEST_CASE("A failed designation keeps the new name stored before it")
{
    // GKMBASE has no notes table: the name is stored before the note is looked for.
    DataFixture fixture;
    const std::string path = fixture.Create(Panel);
    const Dump before = DataFixture::Dump(path);
    {
        Session session(path);
        // The failure names GKMINFO although the call names only GKMBASE, so the notes table it
        // looked for is the one matching the taxa table's name.
        const EditResult result = RenameTaxon(session.edit, "Old name", "New name", "GKMBASE", true);
        CHECK(result.taxon == TaxonLookup::Failed());
        // One row is counted although the lookup reads Failed: the new name had been stored before
        // the notes table was looked for. The dump check below expects GKMBASE row 1 changed and
        // nothing else.
        CHECK(result.rowsChanged == 1);
        REQUIRE(result.failure);
        CheckReported(session.errors, ErrNo::NoSuchTable, NoSuchTable("GKMINFO"),
                      "Error changing taxon Old name to New name");
    }
    CHECK(DataFixture::Dump(path) == WithValue(before, "GKMBASE", 1, 1, "New name"));
}

TEST_CASE("Table and column names match in any letter case")
{
    struct Case {
        const char *nameColumn;      // as the taxa table declares it
        const char *notesTable;      // as the file declares it
        const char *notesTableNamed; // as the note replacement names it
    };
    // In each case the notes table is declared in one letter case and named in the call in
    // another, and the taxa column is spelled three ways.
    const Case cases[] = {{"TAXA", "QDINFO", "QDInfo"}, {"Taxa", "QDInfo", "QDINFO"}, {"taxa", "qdinfo", "QDInfo"}};
    for (const Case &c : cases) {
        CAPTURE(c.notesTable);
        DataFixture fixture;
        // Built per case so the name column and the notes table carry the case's spelling; 62 is
        // the only ID in both tables.
        const std::string path = fixture.Create(std::string("CREATE TABLE QDBASE (ID INTEGER, ") + c.nameColumn
                                                + " TEXT);\nINSERT INTO QDBASE VALUES (62, 'Ps. stutzeri');\n"
                                                + "CREATE TABLE " + c.notesTable + " (ID INTEGER, Comment TEXT);\n"
                                                + "INSERT INTO " + c.notesTable + " VALUES (62, 'Old note.');\n");
        Session session(path);
        const EditResult renamed = RenameTaxon(session.edit, "Ps. stutzeri", "P. stutzeri", "QDBASE", true);
        CHECK(renamed.taxon == TaxonLookup::Found(62));
        CHECK(renamed.note == NoteOutcome::Written);
        // RenameTaxon was given only QDBASE, yet the designation reached the notes table in
        // whatever letter case the file declares it.
        CHECK(NoteOf(path, c.notesTable, 62) == "text:Previously designated as Ps. stutzeri. Old note.");
        // Found again under its new name with the same ID, so the rename stored the name and
        // nothing else in that row.
        CHECK(FindTaxon(session.edit, "P. stutzeri", "QDBASE").taxon == renamed.taxon);
        const EditResult note = ReplaceTaxonNote(session.edit, renamed.taxon, "New note.", c.notesTableNamed);
        CHECK(note.taxon == renamed.taxon);
        CHECK(note.note == NoteOutcome::Written);
        // The taxa table still holds one row, with the new name.
        CHECK(DataFixture::Query(path, "SELECT * FROM QDBASE") == DataFixture::Rows{{62, "P. stutzeri"}});
        CHECK(NoteOf(path, c.notesTable, 62) == "text:New note.");
        CHECK(session.errors.reported.empty());
    }
}

TEST_CASE("ReplaceTaxonNote replaces the whole note of the found taxon's note row only")
{
    struct Case {
        TaxonLookup taxon; // the lookup handed in
        std::string note;
        bool written;      // false: the taxon has no note row, or none was found
    };
    const Case cases[] = {
        {TaxonLookup::Found(1), "A new note.", true},
        {TaxonLookup::Found(3), "A new note.", true}, // replaces a Null note
        {TaxonLookup::Found(0), "A new note.", true},
        {TaxonLookup::Found(-1), "A new note.", true},
        {TaxonLookup::Found(4), "Called \"B. fragilis\" in O'Brien's key; it's \"groups\" 1 and 2.", true},
        {TaxonLookup::Found(9), std::string(235, 'n'), true},
        {TaxonLookup::Found(8), "A new note.", false}, // no note row
        {TaxonLookup::NotFound(), "A new note.", false},
        {TaxonLookup::Failed(), "A new note.", false},
    };
    for (const Case &c : cases) {
        CAPTURE(c.taxon);
        DataFixture fixture;
        const std::string path = fixture.Create(Panel);
        const Dump before = DataFixture::Dump(path);
        Session session(path);
        // Where nothing is written, the expected lookup is NotFound whatever came in, Failed
        // included. Where a row is written, the lookup handed in comes back as it was.
        const TaxonLookup noteRow = c.written ? c.taxon : TaxonLookup::NotFound();
        // A found taxon with no note row gives NoNoteRow; a lookup that found nothing or failed
        // leaves the note Untouched. Example: Found(8) gives NoNoteRow, NotFound() gives
        // Untouched.
        const NoteOutcome missing = c.taxon.IsFound() ? NoteOutcome::NoNoteRow : NoteOutcome::Untouched;

        const EditResult first = ReplaceTaxonNote(session.edit, c.taxon, c.note, "TLWINFO");
        CHECK(first.taxon == noteRow);
        CHECK(first.note == (c.written ? NoteOutcome::Written : missing));
        CHECK(first.rowsChanged == (c.written ? 1 : 0));
        // c.taxon.id is read only in the branch taken when something was written, that is for a
        // Found lookup; the conditional operator evaluates only the branch it chooses.
        const Dump expected = c.written ? WithValue(before, "TLWINFO", c.taxon.id, 1, c.note) : before;
        CHECK(DataFixture::Dump(path) == expected);
        if (c.written)
            CHECK(NoteOf(path, "TLWINFO", c.taxon.id) == "text:" + c.note);

        // The same replacement again finds the same row and changes nothing.
        const EditResult again = ReplaceTaxonNote(session.edit, c.taxon, c.note, "TLWINFO");
        CHECK(again.taxon == noteRow);
        // The second call finds the note already equal. It reports Unchanged and counts no row, so
        // a repeated run does not count the note again.
        CHECK(again.note == (c.written ? NoteOutcome::Unchanged : missing));
        CHECK(again.rowsChanged == 0);
        CHECK(DataFixture::Dump(path) == expected);
        CHECK(session.errors.reported.empty());
    }
}

TEST_CASE("An edit meeting a file another program holds passes the failure on unreported")
{
    enum class Edit { Find, Rename, Replace };
    for (const Edit edit : {Edit::Find, Edit::Rename, Edit::Replace}) {
        CAPTURE(static_cast<int>(edit));
        CheckWritesNothing(Panel, [&](Session &session) {
            // Held for the whole lambda, so each edit below meets the file locked. It is released
            // when other leaves scope, before CheckWritesNothing dumps the file.
            const OtherProgram other(session.file.DataPath(), OtherProgram::Lock::Exclusive);
            // FailureNumber runs the lambda and gives the number of the failure it meets, or 0
            // when none, as the Progress cases rely on.
            const int number = FailureNumber([&] {
                switch (edit) {
                case Edit::Find:
                    FindTaxon(session.edit, "B. capillosus", "TLWBASE");
                    break;
                case Edit::Rename:
                    RenameTaxon(session.edit, "B. capillosus", "Pseud. capillosus", "TLWBASE", true);
                    break;
                case Edit::Replace:
                    ReplaceTaxonNote(session.edit, TaxonLookup::Found(1), "A new note.", "TLWINFO");
                    break;
                }
            });
            CHECK(number == ErrNo::Locked);
            // Unlike the failures above, the lock reaches the caller as a thrown failure and is
            // not reported through the session.
            CHECK(session.errors.reported.empty());
        });
    }
}

TEST_CASE("WriteUpdateHistory appends the record unless the last row names this patch")
{
    const std::string patch = "Patch 0613";
    const std::string longName = "Patch 0613 with a name far longer than the fifty characters kept";
    // Every earlier row gets the same date, minor and build, so only Reason tells them apart. A
    // nullptr reason becomes SQL NULL rather than a quoted text.
    const auto history = [](const std::vector<const char *> &reasons) {
        std::string sql;
        for (const char *reason : reasons) {
            const std::string value = reason ? "'" + std::string(reason) + "'" : "NULL";
            sql += "INSERT INTO updates (Date, Minor, Build, Reason) VALUES ('2012-11-05', 0, 700, " + value + ");\n";
        }
        return sql;
    };
    struct Case {
        const char *name;
        std::string rows; // earlier history, as INSERT statements
        std::string patchName;
        bool appended;
    };
    // The first 50 characters of the long name, the length the expected appended Reason is cut to.
    const std::string first50 = longName.substr(0, 50);
    const Case cases[] = {
        {"empty table", "", patch, true},
        {"last row names this patch", history({"Patch 0612", "Patch 0613"}), patch, false},
        {"other letter case", history({"PATCH 0613"}), patch, true},
        {"other patch", history({"Patch 0612"}), patch, true},
        {"only an earlier row names it", history({"Patch 0613", "Patch 0612"}), patch, true},
        {"Null reason", history({"Patch 0612", nullptr}), patch, true},
        {"long name, empty table", "", longName, true},
        {"long name, last row holds its first 50 characters", history({first50.c_str()}), longName, false},
        {"long name, last row holds all of it", history({longName.c_str()}), longName, true},
    };
    // ORDER BY rowid gives the order of insertion, so the appended row is last in both the
    // expectation and the result.
    const std::string historyQuery = "SELECT Date, Minor, Build, Reason FROM updates ORDER BY rowid";
    for (const Case &c : cases) {
        CAPTURE(c.name);
        DataFixture fixture;
        const std::string path = fixture.Create(History + c.rows);
        DataFixture::Rows expected = DataFixture::Query(path, historyQuery);
        if (c.appended)
            expected.push_back({"2013-06-18", 0, 771, c.patchName.substr(0, 50)});

        Session session(path);
        const UpdateRecord record{RunDate, 0, 771, c.patchName};
        const HistoryResult result = WriteUpdateHistory(session.edit, record);
        // Only the last row decides, compared letter for letter against the cut name. "other
        // letter case" and "only an earlier row names it" therefore append, while a last row
        // holding first50 does not.
        CHECK(result.outcome == (c.appended ? HistoryResult::Outcome::Added : HistoryResult::Outcome::Present));
        CHECK_FALSE(result.failure);
        CHECK(DataFixture::Query(path, historyQuery) == expected);
        // Exactly one status text, from the first call; the second call below is not checked for
        // one.
        CHECK(session.display.statusTexts == std::vector<std::string>{"Getting Update information...."});
        CHECK(session.errors.reported.empty());
        if (c.appended) {
            // typeof shows the date went in as text and Minor and Build as integers.
            CHECK(DataFixture::QueryValue(path, "SELECT typeof(Date) || typeof(Minor) || typeof(Build) "
                                                "FROM updates ORDER BY rowid DESC LIMIT 1")
                  == Value("textintegerinteger"));
        }

        // A second run finds its own row last and appends nothing.
        CHECK(WriteUpdateHistory(session.edit, record).outcome == HistoryResult::Outcome::Present);
        CHECK(DataFixture::Query(path, historyQuery) == expected);
        CHECK(session.errors.reported.empty());
    }
}

TEST_CASE("A failed history write is reported and leaves the file as it was")
{
    struct Case {
        const char *sql;
        int number;
        std::string description;
    };
    // The first file has no updates table at all. The second has one without a Build column, so
    // its failure is met only once a column is reached. Both report at "Write to Update".
    const Case cases[] = {
        {"CREATE TABLE Panels (panelcode TEXT);", ErrNo::NoSuchTable, NoSuchTable("updates")},
        {"CREATE TABLE updates (Date DATETIME, Minor SMALLINT, Reason TEXT);\n"
         "INSERT INTO updates VALUES ('2012-11-05', 0, 'Patch 0612');",
         ErrNo::ItemNotFound, ItemNotFound("Build", "updates")},
    };
    for (const Case &c : cases) {
        CAPTURE(c.sql);
        CheckWritesNothing(c.sql, [&](Session &session) {
            const HistoryResult result = WriteUpdateHistory(session.edit, UpdateRecord{RunDate, 0, 771, "Patch 0613"});
            CHECK(result.outcome == HistoryResult::Outcome::Failed);
            REQUIRE(result.failure);
            CHECK(result.failure->Number() == c.number);
            CheckReported(session.errors, c.number, c.description, "Write to Update");
        });
    }
}

TEST_CASE("CloseRecordset releases open and closed recordsets alike")
{
    DataFixture fixture;
    Session session(fixture.Create(Panel));
    // An empty pointer is accepted and stays empty.
    std::unique_ptr<Recordset> none;
    CloseRecordset(none);
    CHECK_FALSE(none);

    // An open recordset is released and the pointer left empty.
    auto open = session.file.OpenQuery(SelectAll("TLWBASE"));
    CloseRecordset(open);
    CHECK_FALSE(open);

    // A second Close would fail: an already closed recordset is only released.
    auto closed = session.file.OpenQuery(SelectAll("TLWBASE"));
    closed->Close();
    CloseRecordset(closed);
    CHECK_FALSE(closed);
}

TEST_CASE("A taxon ID is a 16-bit whole number")
{
    struct Case {
        Value value;
        int id;     // when number is 0
        int number; // the failure
    };
    // 2.5 lies halfway and goes to the even 2; 3.5 goes to the even 4. The text "12" converts
    // while "twelve" does not. 32768 is one past the largest 16-bit value and -32769 one below the
    // smallest.
    const Case cases[] = {
        {Value(7), 7, 0},
        {Value(-32768), -32768, 0},
        {Value(32767), 32767, 0},
        {Value(2.5), 2, 0}, // whole numbers round half to even
        {Value(3.5), 4, 0},
        {Value("12"), 12, 0},
        {Value(32768), 0, ErrNo::Overflow},
        {Value(-32769), 0, ErrNo::Overflow},
        {Value(), 0, ErrNo::InvalidUseOfNull},
        {Value("twelve"), 0, ErrNo::TypeMismatch},
    };
    for (const Case &c : cases) {
        CAPTURE(c.value);
        // Failing values are checked only for their failure number; passing values only for the ID
        // they give.
        if (c.number != 0)
            CHECK(FailureNumber([&] { ToTaxonID(c.value); }) == c.number);
        else
            CHECK(ToTaxonID(c.value) == c.id);
    }
}

TEST_CASE("Progress takes 0 to 100 only")
{
    // The value and the failure it meets (0 for none).
    const std::pair<std::int16_t, int> cases[] = {
        {-1, ErrNo::InvalidPropertyValue}, {0, 0}, {100, 0}, {101, ErrNo::InvalidPropertyValue}};
    // -1 and 101 lie one step outside each end and must fail; the ends 0 and 100 themselves must
    // pass.
    for (const auto &c : cases) {
        CAPTURE(c.first);
        CHECK(FailureNumber([&] { RequireProgressValue(c.first); }) == c.second);
    }
}
