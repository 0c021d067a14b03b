// The edit primitives and the update history on real SQLite files: what each one writes,
// what it leaves alone, and how a failure is reported and handed on.
#include "datafile/DataFile.h"
#include "datafile/Recordset.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"
#include "edits/UpdateHistory.h"
#include "shell/ErrorReport.h"
#include "foundation/RunError.h"
#include "edits/StatusDisplay.h"
#include "support/DataFixture.h"
#include "support/LookupText.h"
#include "support/TestDoubles.h"

#include <QtTest>

namespace {

using Dump = QMap<QString, QList<QVariantList>>;

// The title given to the ErrorReport. Every message box the edits show is expected to carry it.
const QString BoxTitle = QStringLiteral("ORVA Patch 0613");

// Rows are kept in insertion order (no integer key), so "the first row the query returns"
// is the first one written here. Notes exist for IDs 0, -1, -2 and the lowest value so that
// a note replacement after a failed lookup would show up.
// The ID column of a rename row whose old name no taxon carries.
constexpr int NotFound = 99999;

// TLWBASE has no key. 'Twin' appears with ID 9 before ID 4, 'Say' is a prefix of 'Say "hi"', and
// the IDs 40000 and NULL make the ID read fail. TLWINFO has an empty note for 2, a Null note for 3
// and no row for 8. WBINFO lacks a Comment column, and GKMBASE has no matching notes table.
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

// An empty history table. The history rows for each test are appended to it as INSERT statements.
const char *const History = R"sql(
CREATE TABLE updates (ID INTEGER PRIMARY KEY AUTOINCREMENT, Date DATETIME, Minor SMALLINT, Build SMALLINT, Reason TEXT);
)sql";

// Every history write in this file records this date. The expected rows format it as
// year-month-day text.
const QDate RunDate(2013, 6, 18);
const UpdateRecord ThisPatch{RunDate, 0, 771, QStringLiteral("Patch 0613")};

// Everything an edit reaches, over one opened data file.
struct Session {
    // Members are built in declaration order: file, box, errors (given box and the title), status,
    // then edit over all of them. The file is only opened in the body, after edit already holds a
    // pointer to it.
    explicit Session(const QString &path) : errors(box, BoxTitle)
    {
        file.SetDataPath(path);
        file.OpenDataFile();
    }

    DataFile file;
    RecordingMessageBox box;
    ErrorReport errors;
    RecordingDisplay status;
    EditSession edit{&file, errors, status};
};

// The dump with one column set to a value in every row of the table that has that ID.
Dump withValue(Dump dump, const QString &table, int id, int column, const QVariant &value)
{
    // Column 0 is the ID. Rows whose ID is Null are skipped because toInt on Null gives 0, which
    // would wrongly match id 0. The dump is taken by value and the changed copy is returned.
    for (QVariantList &row : dump[table]) {
        if (!row.at(0).isNull() && row.at(0).toInt() == id)
            row[column] = value;
    }
    return dump;
}

QString errorText(qint32 number, const QString &description, const QString &place)
{
    // Example: errorText(ErrNo::Overflow, "Overflow", "Error finding taxon Too big") gives "Error
    // : " plus the number, a blank and Overflow, then CRLF and the place line.
    return QStringLiteral("Error : ") + QString::number(number) + QLatin1Char(' ') + description
        + QStringLiteral("\r\n") + place;
}

QString noSuchTable(const QString &table)
{
    return QStringLiteral("The data file has no table or query named '%1'.").arg(table);
}

// The missing item named, as a reader needs it.
QString itemNotFound(const QString &column, const QString &table)
{
    return QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: "
                          "column \"%1\" of table %2.").arg(column, table);
}

// Examples for TLWINFO: ID 9 gives "text:Nine.", ID 2 gives "text:", ID 3 gives "null". The table
// and ID are placed straight into the SQL.
QString noteOf(const QString &path, const QString &table, int id)
{
    // Keeps Null apart from the empty text.
    return DataFixture::value(path, QStringLiteral("SELECT ifnull(typeof(Comment) || ':' || Comment, 'null') "
                                                   "FROM %1 WHERE ID = %2")
                                        .arg(table)
                                        .arg(id))
        .toString();
}

} // namespace

class TestEdits : public QObject {
    Q_OBJECT

private slots:
    void findTaxon_data();
    void findTaxon();
    void failuresAreReportedAndWriteNoNote_data();
    void failuresAreReportedAndWriteNoNote();
    void renameTaxon_data();
    void renameTaxon();
    void renamingTwiceChangesNothingMore();
    void closeRecordsetReleasesOpenAndClosedAlike();
    void designationFailureKeepsTheNewName();
    void namesMatchInAnyLetterCase_data();
    void namesMatchInAnyLetterCase();
    void replaceTaxonNote_data();
    void replaceTaxonNote();
    void writeUpdateHistory_data();
    void writeUpdateHistory();
    void updateHistoryFailures_data();
    void updateHistoryFailures();
};

// lookupText gives "found <id>", "not found" or "failed". Twin returns 9 because that row was
// inserted first. "Say \"" matches neither Say nor Say "hi", and a negative ID still counts as a
// found taxon.
void TestEdits::findTaxon_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lookup");

    QTest::newRow("present") << "B. capillosus" << "found 1";
    QTest::newRow("absent") << "B. fragilis" << "not found";
    QTest::newRow("on two rows: the first returned") << "Twin" << "found 9";
    QTest::newRow("double quote matched exactly") << "Say \"hi\"" << "found 5";
    QTest::newRow("part of a quoted name") << "Say \"" << "not found";
    QTest::newRow("compared whole") << "B. capillosus " << "not found";
    QTest::newRow("negative ID is a taxon") << "Minus one" << "found -1";
}

// A lookup only reads. With the session released at the end of the inner block, the dump must
// equal the one taken before, and no message or error flag may appear.
void TestEdits::findTaxon()
{
    QFETCH(QString, name);
    QFETCH(QString, lookup);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(Panel));
    const Dump before = DataFixture::dump(path);
    {
        Session session(path);
        QCOMPARE(lookupText(FindTaxon(session.edit, name, QStringLiteral("TLWBASE"))), lookup);
        QVERIFY(session.box.shown.isEmpty());
        QVERIFY(!session.errors.ErrorFlag());
    }
    QCOMPARE(DataFixture::dump(path), before);
}

void TestEdits::failuresAreReportedAndWriteNoNote_data()
{
    QTest::addColumn<QString>("edit"); // find, rename or replace
    QTest::addColumn<QString>("text"); // the name, or the note
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");

    // The descriptions that appear in the message for the two ID failures.
    const QString overflow = QStringLiteral("Overflow");
    const QString nullUse = QStringLiteral("Invalid use of Null");
    // The ID 40000 of 'Too big' is above 32767 and fails with Overflow, while the Null ID of 'No
    // id' fails with InvalidUseOfNull. Each edit puts its own place line under the description.
    QTest::newRow("find: ID above 32767")
        << "find" << "Too big" << "TLWBASE" << errorText(ErrNo::Overflow, overflow, "Error finding taxon Too big");
    QTest::newRow("find: Null ID")
        << "find" << "No id" << "TLWBASE" << errorText(ErrNo::InvalidUseOfNull, nullUse, "Error finding taxon No id");
    QTest::newRow("find: missing table")
        << "find" << "B. capillosus" << "RZEBASE"
        << errorText(ErrNo::NoSuchTable, noSuchTable("RZEBASE"), "Error finding taxon B. capillosus");
    QTest::newRow("rename: ID above 32767")
        << "rename" << "Too big" << "TLWBASE"
        << errorText(ErrNo::Overflow, overflow, "Error changing taxon Too big to New name");
    QTest::newRow("rename: Null ID")
        << "rename" << "No id" << "TLWBASE"
        << errorText(ErrNo::InvalidUseOfNull, nullUse, "Error changing taxon No id to New name");
    QTest::newRow("rename: missing table")
        << "rename" << "B. capillosus" << "RZEBASE"
        << errorText(ErrNo::NoSuchTable, noSuchTable("RZEBASE"), "Error changing taxon B. capillosus to New name");
    QTest::newRow("replace: missing table")
        << "replace" << "A \"new\" note." << "RZEINFO"
        << errorText(ErrNo::NoSuchTable, noSuchTable("RZEINFO"), "Error changing taxon note to A \"new\" note.");
    // The ID is read before the assignment fails; the result must still tell the failure.
    QTest::newRow("replace: no Comment column")
        << "replace" << "A note." << "WBINFO"
        << errorText(ErrNo::ItemNotFound, itemNotFound("Comment", "WBINFO"), "Error changing taxon note to A note.");
}

// Every failure returns a failed lookup, sets the error flag and shows exactly one Critical box
// with the session title.
void TestEdits::failuresAreReportedAndWriteNoNote()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, table);
    QFETCH(QString, message);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(Panel));
    const Dump before = DataFixture::dump(path);
    {
        Session session(path);
        TaxonLookup result;
        // The note replacement is handed a found ID 1, so its failure can only come from the table
        // or the column.
        if (edit == QLatin1String("find"))
            result = FindTaxon(session.edit, text, table);
        else if (edit == QLatin1String("rename"))
            result = RenameTaxon(session.edit, text, QStringLiteral("New name"), table, true);
        else
            result = ReplaceTaxonNote(session.edit, TaxonLookup::found(1), text, table);

        QCOMPARE(lookupText(result), QStringLiteral("failed"));
        QVERIFY(session.errors.ErrorFlag());
        QCOMPARE(session.box.shown.size(), 1);
        QCOMPARE(session.box.shown.first().text, message);
        QCOMPARE(session.box.shown.first().title, BoxTitle);
        QCOMPARE(session.box.shown.first().style, MsgStyle::Critical);

        // The script hands the result on to the next note replacement.
        QCOMPARE(ReplaceTaxonNote(session.edit, result, QStringLiteral("Must not be written."), QStringLiteral("TLWINFO")),
                 TaxonLookup::notFound());
        // A failed lookup handed on writes nothing and reports nothing again, so the box count
        // stays at one.
        QCOMPARE(session.box.shown.size(), 1);
    }
    // No failure left a partial write, and the note "Must not be written." never reached TLWINFO.
    QCOMPARE(DataFixture::dump(path), before);
}

// The designation puts "Previously designated as <old name>. " before the old note. An empty note
// and a Null note both leave just that prefix with its trailing blank. A taxon with no note row
// (ID 8) is renamed without any note being written.
void TestEdits::renameTaxon_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("addDesignation");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("note"); // the taxon's note afterwards; empty when unchanged

    QTest::newRow("without designation")
        << "B. capillosus" << "Pseud. capillosus" << false << 1 << "";
    QTest::newRow("designation before a note text")
        << "B. capillosus" << "Pseud. capillosus" << true << 1
        << "Previously designated as B. capillosus. Gram-negative rod.";
    QTest::newRow("designation, empty note")
        << "B. caccae" << "Pseud. caccae" << true << 2 << "Previously designated as B. caccae. ";
    QTest::newRow("designation, Null note")
        << "B. ovatus" << "Pseud. ovatus" << true << 3 << "Previously designated as B. ovatus. ";
    QTest::newRow("designation, no note row")
        << "B. vulgatus" << "Pseud. vulgatus" << true << 8 << "";
    // The NotFound ID means the lookup reports not found and the file stays as it was.
    QTest::newRow("absent name") << "B. fragilis" << "Pseud. fragilis" << true << NotFound << "";
    QTest::newRow("negative ID, designation")
        << "Minus one" << "Plus one" << true << -1 << "Previously designated as Minus one. Minus one.";
    QTest::newRow("on two rows: only the first")
        << "Twin" << "Single" << true << 9 << "Previously designated as Twin. Nine.";
    // A new name that another row already carries is stored anyway.
    QTest::newRow("new name another row carries")
        << "B. caccae" << "B. capillosus" << false << 2 << "";
    QTest::newRow("double quote matched exactly")
        << "Say \"hi\"" << "Say hello" << true << 5 << "Previously designated as Say \"hi\". Five.";
}

// The expected dump starts from the file as created. The new name goes into TAXA (column 1) and
// the note into Comment (column 1) of the rows with the expected ID. For Twin, that changes only
// the ID 9 row, and the ID 4 row keeps its name.
void TestEdits::renameTaxon()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(bool, addDesignation);
    QFETCH(int, id);
    QFETCH(QString, note);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(Panel));
    Dump expected = DataFixture::dump(path);
    {
        Session session(path);
        const TaxonLookup renamed = RenameTaxon(session.edit, oldName, newName, QStringLiteral("TLWBASE"), addDesignation);
        QCOMPARE(lookupText(renamed), id == NotFound ? QStringLiteral("not found") : QStringLiteral("found %1").arg(id));
        QVERIFY(session.box.shown.isEmpty());
        QVERIFY(!session.errors.ErrorFlag());
    }
    // noteOf also checks the stored type, so the note must be stored as text.
    if (!note.isEmpty())
        QCOMPARE(noteOf(path, QStringLiteral("TLWINFO"), id), QStringLiteral("text:") + note);
    if (id != NotFound)
        expected = withValue(expected, QStringLiteral("TLWBASE"), id, 1, newName);
    if (!note.isEmpty())
        expected = withValue(expected, QStringLiteral("TLWINFO"), id, 1, note);
    QCOMPARE(DataFixture::dump(path), expected);
}

// The second rename looks for the old name, which no row carries any more. It returns not found
// and leaves the file as it was, so the designation is not added twice.
void TestEdits::renamingTwiceChangesNothingMore()
{
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(Panel));
    Session session(path);
    const QString oldName = QStringLiteral("B. capillosus");
    const QString newName = QStringLiteral("Pseud. capillosus");
    QCOMPARE(RenameTaxon(session.edit, oldName, newName, QStringLiteral("TLWBASE"), true), TaxonLookup::found(1));
    const Dump afterFirst = DataFixture::dump(path);
    QCOMPARE(RenameTaxon(session.edit, oldName, newName, QStringLiteral("TLWBASE"), true), TaxonLookup::notFound());
    QCOMPARE(DataFixture::dump(path), afterFirst);
    QCOMPARE(noteOf(path, QStringLiteral("TLWINFO"), 1),
             QStringLiteral("text:Previously designated as B. capillosus. Gram-negative rod."));
    QVERIFY(session.box.shown.isEmpty());
}

void TestEdits::designationFailureKeepsTheNewName()
{
    // GKMBASE has no notes table: the name is stored before the note is looked for.
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(Panel));
    const Dump before = DataFixture::dump(path);
    {
        Session session(path);
        QCOMPARE(RenameTaxon(session.edit, QStringLiteral("Old name"), QStringLiteral("New name"),
                             QStringLiteral("GKMBASE"), true),
                 TaxonLookup::failed());
        QVERIFY(session.errors.ErrorFlag());
        QCOMPARE(session.box.shown.size(), 1);
        // The expected message names GKMINFO, the notes table for GKMBASE, just as TLWINFO serves
        // TLWBASE.
        QCOMPARE(session.box.shown.first().text,
                 errorText(ErrNo::NoSuchTable, noSuchTable("GKMINFO"), "Error changing taxon Old name to New name"));
    }
    // The call reports failed, yet the file shows the new name stored in GKMBASE and nothing else
    // changed.
    QCOMPARE(DataFixture::dump(path), withValue(before, QStringLiteral("GKMBASE"), 1, 1, QStringLiteral("New name")));
}

void TestEdits::namesMatchInAnyLetterCase_data()
{
    QTest::addColumn<QString>("nameColumn"); // as the taxa table declares it
    QTest::addColumn<QString>("notesTable"); // as the file declares it
    QTest::addColumn<QString>("notesTableNamed"); // as the note replacement names it

    QTest::newRow("TAXA, QDINFO named QDInfo") << "TAXA" << "QDINFO" << "QDInfo";
    QTest::newRow("Taxa, QDInfo named QDINFO") << "Taxa" << "QDInfo" << "QDINFO";
    QTest::newRow("taxa, qdinfo named QDInfo") << "taxa" << "qdinfo" << "QDInfo";
}

// The name column and the notes table are declared in different letter cases. The rename, a find
// by the new name and a note replacement naming the table in yet another case must all reach the
// same row 62 without any message.
void TestEdits::namesMatchInAnyLetterCase()
{
    QFETCH(QString, nameColumn);
    QFETCH(QString, notesTable);
    QFETCH(QString, notesTableNamed);
    DataFixture fixture;
    const QString path = fixture.create(QStringLiteral(
        "CREATE TABLE QDBASE (ID INTEGER, %1 TEXT);\n"
        "INSERT INTO QDBASE VALUES (62, 'Ps. stutzeri');\n"
        "CREATE TABLE %2 (ID INTEGER, Comment TEXT);\n"
        "INSERT INTO %2 VALUES (62, 'Old note.');\n").arg(nameColumn, notesTable));
    Session session(path);
    const TaxonLookup taxon = RenameTaxon(session.edit, QStringLiteral("Ps. stutzeri"), QStringLiteral("P. stutzeri"),
                                   QStringLiteral("QDBASE"), true);
    QCOMPARE(taxon, TaxonLookup::found(62));
    QCOMPARE(noteOf(path, notesTable, 62), QStringLiteral("text:Previously designated as Ps. stutzeri. Old note."));
    QCOMPARE(FindTaxon(session.edit, QStringLiteral("P. stutzeri"), QStringLiteral("QDBASE")), taxon);
    QCOMPARE(ReplaceTaxonNote(session.edit, taxon, QStringLiteral("New note."), notesTableNamed), taxon);
    QCOMPARE(DataFixture::rows(path, QStringLiteral("SELECT * FROM QDBASE")),
             (QList<QVariantList>{{62, QStringLiteral("P. stutzeri")}}));
    QCOMPARE(noteOf(path, notesTable, 62), QStringLiteral("text:New note."));
    QVERIFY(session.box.shown.isEmpty());
}

// IDs 0 and -1 are ordinary taxa that have notes. A found taxon without a note row, a not-found
// lookup and a failed lookup all return not found and write nothing. The long note of 235
// characters must be stored whole.
void TestEdits::replaceTaxonNote_data()
{
    QTest::addColumn<QString>("taxon"); // the lookup handed in: "found <id>", "not found", "failed"
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("result");

    QTest::newRow("note row present") << "found 1" << "A new note." << "found 1";
    QTest::newRow("replaces a Null note") << "found 3" << "A new note." << "found 3";
    QTest::newRow("ID 0 is a taxon") << "found 0" << "A new note." << "found 0";
    QTest::newRow("ID -1 is a taxon") << "found -1" << "A new note." << "found -1";
    QTest::newRow("quotes and apostrophe stored unchanged")
        << "found 4" << "Called \"B. fragilis\" in O'Brien's key; it's \"groups\" 1 and 2." << "found 4";
    QTest::newRow("long note") << "found 9" << QString(235, QLatin1Char('n')) << "found 9";
    QTest::newRow("no note row") << "found 8" << "A new note." << "not found";
    QTest::newRow("taxon not found") << "not found" << "A new note." << "not found";
    QTest::newRow("lookup failed") << "failed" << "A new note." << "not found";
}

void TestEdits::replaceTaxonNote()
{
    QFETCH(QString, taxon);
    QFETCH(QString, note);
    QFETCH(QString, result);
    // The ID is parsed from after "found ", so "found -1" becomes -1. For the other two lookups
    // the ID is never used, because nothing is written.
    const TaxonLookup handedIn = taxon.startsWith(QLatin1String("found "))
        ? TaxonLookup::found(TaxonID(taxon.mid(6).toInt()))
        : taxon == QLatin1String("failed") ? TaxonLookup::failed() : TaxonLookup::notFound();
    const int id = handedIn.id;
    const bool written = result != QLatin1String("not found");
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(Panel));
    const Dump before = DataFixture::dump(path);
    Session session(path);
    QCOMPARE(lookupText(ReplaceTaxonNote(session.edit, handedIn, note, QStringLiteral("TLWINFO"))), result);
    const Dump expected = !written ? before : withValue(before, QStringLiteral("TLWINFO"), id, 1, note);
    QCOMPARE(DataFixture::dump(path), expected);
    // The same replacement again has the same outcome.
    QCOMPARE(lookupText(ReplaceTaxonNote(session.edit, handedIn, note, QStringLiteral("TLWINFO"))), result);
    QCOMPARE(DataFixture::dump(path), expected);
    if (written)
        QCOMPARE(noteOf(path, QStringLiteral("TLWINFO"), id), QStringLiteral("text:") + note);
    QVERIFY(session.box.shown.isEmpty());
    QVERIFY(!session.errors.ErrorFlag());
}

// The INSERTs quote each reason, except "NULL", which stays bare so the row gets an SQL null.
void TestEdits::writeUpdateHistory_data()
{
    QTest::addColumn<QString>("rows"); // earlier history, as INSERT statements
    QTest::addColumn<QString>("patchName");
    QTest::addColumn<bool>("appended");

    const QString patch = QStringLiteral("Patch 0613");
    const QString longName = QStringLiteral("Patch 0613 with a name far longer than the fifty characters kept");
    const auto history = [](const QStringList &reasons) {
        QString sql;
        for (const QString &reason : reasons) {
            sql += QStringLiteral("INSERT INTO updates (Date, Minor, Build, Reason) VALUES ('2012-11-05', 0, 700, %1);\n")
                       .arg(reason == QLatin1String("NULL") ? reason : QLatin1Char('\'') + reason + QLatin1Char('\''));
        }
        return sql;
    };

    // A row is appended unless the last row by rowid holds exactly this patch's reason. Another
    // letter case, an earlier row or a Null reason does not count.
    QTest::newRow("empty table") << QString() << patch << true;
    QTest::newRow("last row names this patch") << history({"Patch 0612", "Patch 0613"}) << patch << false;
    QTest::newRow("other letter case") << history({"PATCH 0613"}) << patch << true;
    QTest::newRow("other patch") << history({"Patch 0612"}) << patch << true;
    QTest::newRow("only an earlier row names it") << history({"Patch 0613", "Patch 0612"}) << patch << true;
    QTest::newRow("Null reason") << history({"Patch 0612", "NULL"}) << patch << true;
    QTest::newRow("long name, empty table") << QString() << longName << true;
    // The reason kept is the first 50 characters of the patch name. A last row holding those 50
    // characters counts as this patch, while a last row holding the full longer name does not.
    QTest::newRow("long name, last row holds its first 50 characters")
        << history({longName.left(50)}) << longName << false;
    QTest::newRow("long name, last row holds all of it") << history({longName}) << longName << true;
}

void TestEdits::writeUpdateHistory()
{
    QFETCH(QString, rows);
    QFETCH(QString, patchName);
    QFETCH(bool, appended);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(History) + rows);
    // Ordering by rowid gives the insertion order the history check relies on for its "last row".
    const QString historyQuery = QStringLiteral("SELECT Date, Minor, Build, Reason FROM updates ORDER BY rowid");
    QList<QVariantList> expected = DataFixture::rows(path, historyQuery);
    const QString reason = patchName.left(50);
    QVERIFY(reason.size() <= 50);
    if (appended)
        expected.append({RunDate.toString(QStringLiteral("yyyy-MM-dd")), 0, 771, reason});

    Session session(path);
    const UpdateRecord record{RunDate, 0, 771, patchName};
    WriteUpdateHistory(session.edit, record);
    QCOMPARE(DataFixture::rows(path, historyQuery), expected);
    // The status line is shown once for the first run, and no message box appears.
    QCOMPARE(session.status.statusTexts, QStringList{QStringLiteral("Getting Update information....")});
    QVERIFY(session.box.shown.isEmpty());
    QVERIFY(!session.errors.ErrorFlag());
    if (appended) {
        // The appended row stores the date as text and Minor and Build as integers.
        QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT typeof(Date) || typeof(Minor) || typeof(Build) "
                                                         "FROM updates ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("textintegerinteger"));
    }

    // A second run finds its own row last and appends nothing.
    WriteUpdateHistory(session.edit, record);
    QCOMPARE(DataFixture::rows(path, historyQuery), expected);
    QVERIFY(session.box.shown.isEmpty());
}

// A missing updates table fails with NoSuchTable. A table without a Build column fails with
// ItemNotFound, naming the column and the table. Both use the place line "Write to Update".
void TestEdits::updateHistoryFailures_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");

    QTest::newRow("no updates table")
        << "CREATE TABLE Panels (panelcode TEXT);"
        << errorText(ErrNo::NoSuchTable, noSuchTable("updates"), "Write to Update");
    QTest::newRow("no Build column")
        << "CREATE TABLE updates (Date DATETIME, Minor SMALLINT, Reason TEXT);\n"
           "INSERT INTO updates VALUES ('2012-11-05', 0, 'Patch 0612');"
        << errorText(ErrNo::ItemNotFound, itemNotFound("Build", "updates"), "Write to Update");
}

void TestEdits::updateHistoryFailures()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    DataFixture fixture;
    const QString path = fixture.create(sql);
    const Dump before = DataFixture::dump(path);
    {
        Session session(path);
        WriteUpdateHistory(session.edit, ThisPatch);
        QVERIFY(session.errors.ErrorFlag());
        QCOMPARE(session.box.shown.size(), 1);
        QCOMPARE(session.box.shown.first().text, message);
        QCOMPARE(session.box.shown.first().style, MsgStyle::Critical);
    }
    // Even with a history row that has no Build column, no partial row was added.
    QCOMPARE(DataFixture::dump(path), before);
}

// CloseRecordset takes the pointer by reference and leaves it empty in every case: when it was
// already empty, still open, or already closed.
void TestEdits::closeRecordsetReleasesOpenAndClosedAlike()
{
    DataFixture fixture;
    Session session(fixture.create(QString::fromUtf8(Panel)));
    std::unique_ptr<Recordset> none;
    CloseRecordset(none);
    QVERIFY(!none);

    auto open = session.file.OpenQuery(QStringLiteral("Select * from TLWBASE"));
    CloseRecordset(open);
    QVERIFY(!open);

    // A second Close would fail: an already closed recordset is only released.
    auto closed = session.file.OpenQuery(QStringLiteral("Select * from TLWBASE"));
    closed->Close();
    CloseRecordset(closed);
    QVERIFY(!closed);
}

QTEST_GUILESS_MAIN(TestEdits)
#include "tst_edits.moc"
