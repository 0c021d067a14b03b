// The data file component: opening without side effects, the SELECT forms, bound values and
// the recordset contract, on real SQLite files.
#include "datafile/DataFile.h"
#include "datafile/Recordset.h"
#include "foundation/RunError.h"
#include "support/DataFixture.h"
#include "support/Failures.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// TLWBASE has an integer key, two columns whose names differ only by accent, and TAXA values
// holding a double quote, an apostrophe and text shaped like an OR condition, so the name lookups
// can be tested for exact matching. Twins holds two identical rows with no key, so an update
// cannot tell them apart. The updates table starts empty and gives AddNew a table with an
// autoincrement key.
const char *const SmallFile = R"sql(
CREATE TABLE TLWBASE (ID INTEGER NOT NULL PRIMARY KEY, TAXA TEXT, "àGLU" DOUBLE, "áGLU" DOUBLE, FREQ SMALLINT);
INSERT INTO TLWBASE VALUES (1, 'B. capillosus', 10, 90, 100);
INSERT INTO TLWBASE VALUES (2, 'Say "hi"', 20, 80, 100);
INSERT INTO TLWBASE VALUES (3, 'O''Brien', 30, 70, 100);
INSERT INTO TLWBASE VALUES (4, 'x" OR "1"="1', 40, 60, 100);
CREATE TABLE Panels (panelcode TEXT, lastupdated DATETIME, DBVersion TEXT);
INSERT INTO Panels VALUES ('QD', '2012-11-05', '6.12');
INSERT INTO Panels VALUES ('TLW', '2012-11-05', '6.12');
CREATE TABLE Twins (Name TEXT, Note TEXT);
INSERT INTO Twins VALUES ('same', 'n');
INSERT INTO Twins VALUES ('same', 'n');
CREATE TABLE updates (ID INTEGER PRIMARY KEY AUTOINCREMENT, Date DATETIME, Minor SMALLINT, Build SMALLINT, Reason TEXT);
)sql";

// Opens without checking the outcome, so callers test IsOpen or expect later calls to fail.
// Returning a unique_ptr lets a test release the file at the end of an inner block before it
// inspects the file on disk.
std::unique_ptr<DataFile> openFile(const QString &path)
{
    auto file = std::make_unique<DataFile>();
    file->SetDataPath(path);
    file->OpenDataFile();
    return file;
}

} // namespace

// Each slot ending in _data fills a Qt Test table, and the slot of the same name without the
// suffix runs once for every row of that table.
class TestDataFile : public QObject {
    Q_OBJECT

private slots:
    void opensOnlyExistingDataFiles_data();
    void opensOnlyExistingDataFiles();
    void isOpenFollowsDataPath();
    void acceptsTheProgramsSelectForms_data();
    void acceptsTheProgramsSelectForms();
    void refusesEverythingElse_data();
    void refusesEverythingElse();
    void quotedNamesSelectExactlyTheirRow_data();
    void quotedNamesSelectExactlyTheirRow();
    void fieldsByNameAndPosition();
    void assignmentsReachTheFileOnlyAtUpdate();
    void updateRefusesARowChangedOrAmbiguous();
    void addNewAppendsARow();
    void valuesAreStoredByColumnKind_data();
    void valuesAreStoredByColumnKind();
    void closedRecordsetAndClosedFileRefuseWork();
    void lockedFileFailsTheWriteAfterWaiting();
};

// "sqlite" asks for a real data file built from SmallFile by the fixture. Any other content except
// the two markers is written to the path byte for byte.
void TestDataFile::opensOnlyExistingDataFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // "-" for no file at all, "/" for a folder
    QTest::addColumn<bool>("opens");

    QTest::newRow("sqlite data file") << QByteArray("sqlite") << true;
    QTest::newRow("missing file") << QByteArray("-") << false;
    QTest::newRow("folder") << QByteArray("/") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("text file") << QByteArray("not a database at all\n") << false;
    // The SQLite header text followed by 600 filler bytes: a file that begins like a database but
    // is not one, which must still fail to open.
    QTest::newRow("damaged sqlite file")
        << QByteArray("SQLite format 3\0", 16) + QByteArray(600, 'x') << false;
    // A header of another database format padded with zero bytes. This component has no way to
    // open such a file, so the open must fail.
    QTest::newRow("access file, no Access ODBC driver")
        << QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(200, '\0') << false;
}

void TestDataFile::opensOnlyExistingDataFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    DataFixture fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("ORVAData.mdb"));
    if (content == "sqlite") {
        fixture.create(QString::fromUtf8(SmallFile));
    } else if (content == "/") {
        QDir(fixture.folder()).mkdir(QStringLiteral("ORVAData.mdb"));
    } else if (content != "-") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // These are the bytes a failed open must leave in place. The "sqlite" case returns before any
    // comparison, and the missing-file and folder cases compare something else, so only the byte
    // rows use this value.
    const QByteArray before = content == "sqlite" ? QByteArray() : content;

    auto file = openFile(path);
    QCOMPARE(file->IsOpen(), opens);
    if (opens)
        return;
    // A refused open records a non-empty reason instead of failing silently.
    QVERIFY(!file->openFailure().isEmpty());
    // Nothing is created or changed by a failed open.
    if (content == "-") {
        QVERIFY(!QFileInfo::exists(path));
    } else if (content != "/") {
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }
    // QDir::Files does not count folders, so the count is 0 for the missing-file and folder rows
    // and 1 for the rest. This proves that no journal or side file appeared next to the data file.
    QCOMPARE(QDir(fixture.folder()).entryList(QDir::Files).size(), content == "-" || content == "/" ? 0 : 1);
}

// IsOpen reports on the current path. Setting a new path is enough to read as closed, and opening
// a path that does not exist leaves the file closed. A query then fails with ObjectClosed until
// the original path is set and opened again.
void TestDataFile::isOpenFollowsDataPath()
{
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SmallFile));
    auto file = openFile(path);
    QVERIFY(file->IsOpen());
    file->SetDataPath(path + QStringLiteral(".other"));
    QVERIFY(!file->IsOpen());
    file->OpenDataFile();
    QVERIFY(!file->IsOpen());
    QCOMPARE(failureNumber([&] { file->OpenQuery(QStringLiteral("Select * from Panels")); }),
             ErrNo::ObjectClosed);
    file->SetDataPath(path);
    file->OpenDataFile();
    QVERIFY(file->IsOpen());
    file->CloseDataFile();
    QVERIFY(!file->IsOpen());
}

// These are the only statement shapes accepted: the whole table, where ID = number (extra blanks
// allowed), and where column = "double-quoted text". Table and column names match in any letter
// case. The quoted text must match the whole value, so a trailing blank finds nothing.
void TestDataFile::acceptsTheProgramsSelectForms_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstTaxon");

    QTest::newRow("whole table") << "Select * from TLWBASE" << 4 << "B. capillosus";
    QTest::newRow("by id") << "Select * from TLWBASE where ID = 3" << 1 << "O'Brien";
    QTest::newRow("by id, two blanks") << "Select * from TLWBASE where ID =  3" << 1 << "O'Brien";
    QTest::newRow("by name") << "Select * from TLWBASE where TAXA = \"B. capillosus\"" << 1 << "B. capillosus";
    QTest::newRow("table and column in other case")
        << "Select * from tlwbase where taxa = \"B. capillosus\"" << 1 << "B. capillosus";
    QTest::newRow("absent name") << "Select * from TLWBASE where TAXA = \"B. caccae\"" << 0 << "";
    QTest::newRow("name compared whole")
        << "Select * from TLWBASE where TAXA = \"B. capillosus \"" << 0 << "";
    QTest::newRow("absent id") << "Select * from TLWBASE where ID = 99" << 0 << "";
}

// An open recordset over an empty result has Eof and Bof both true. A non-empty one starts on its
// first row, and MoveLast stays on a row.
void TestDataFile::acceptsTheProgramsSelectForms()
{
    QFETCH(QString, sql);
    QFETCH(int, rows);
    QFETCH(QString, firstTaxon);
    DataFixture fixture;
    auto file = openFile(fixture.create(QString::fromUtf8(SmallFile)));
    auto recordset = file->OpenQuery(sql);
    QCOMPARE(recordset->State(), Recordset::StateOpen);
    QCOMPARE(recordset->Eof(), rows == 0);
    QCOMPARE(recordset->Bof(), rows == 0);
    if (rows == 0)
        return;
    QCOMPARE(recordset->Field(QStringLiteral("TAXA")).toString(), firstTaxon);
    recordset->MoveLast();
    QVERIFY(!recordset->Eof());

    // A second query runs while the first recordset is still held, using the single-quoted form
    // with no blanks around the equals sign. The column is named PANELCODE against the declared
    // panelcode. The QVariant is returned by value, so it remains readable after the inner
    // recordset is released.
    const QVariant panel = [&] {
        auto panels = file->OpenQuery(QStringLiteral("Select * from Panels where panelcode='TLW'"));
        return panels->Field(QStringLiteral("PANELCODE"));
    }();
    QCOMPARE(panel.toString(), QStringLiteral("TLW"));
}

// Each refused statement is paired with its error number. A quoted table name is reported as a
// missing table, not as a syntax error, and an unknown column in the condition gives NoValueGiven.
void TestDataFile::refusesEverythingElse_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint32>("number");

    QTest::newRow("missing table") << "Select * from QDBASE" << ErrNo::NoSuchTable;
    QTest::newRow("missing column") << "Select * from TLWBASE where NAME = \"x\"" << ErrNo::NoValueGiven;
    QTest::newRow("delete") << "Delete from TLWBASE" << ErrNo::SyntaxError;
    QTest::newRow("update") << "Update TLWBASE set TAXA = \"x\"" << ErrNo::SyntaxError;
    QTest::newRow("second statement") << "Select * from TLWBASE; Drop table TLWBASE" << ErrNo::SyntaxError;
    QTest::newRow("other condition") << "Select * from TLWBASE where ID > 1" << ErrNo::SyntaxError;
    QTest::newRow("unterminated name") << "Select * from TLWBASE where TAXA = \"x" << ErrNo::SyntaxError;
    QTest::newRow("quoted table name") << "Select * from \"TLWBASE\"" << ErrNo::NoSuchTable;
}

// The DataFile lives in an inner block, so it is released before the second dump. Comparing the
// two dumps shows that no refused statement changed the file, including the Delete and the Drop
// after the semicolon.
void TestDataFile::refusesEverythingElse()
{
    QFETCH(QString, sql);
    QFETCH(qint32, number);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SmallFile));
    const auto before = DataFixture::dump(path);
    {
        auto file = openFile(path);
        QCOMPARE(failureNumber([&] { file->OpenQuery(sql); }), number);
    }
    QCOMPARE(DataFixture::dump(path), before);
}

// The value is taken as everything between the quote after the equals sign and the final quote. So
// TAXA = "Say "hi"" reads as Say "hi" and matches row 2, and TAXA = "x" OR "1"="1" matches row 4
// as one literal name. An id of -1 means no row may match: TAXA = "Say "" looks for Say followed
// by a quote.
void TestDataFile::quotedNamesSelectExactlyTheirRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");

    QTest::newRow("double quote") << "Say \"hi\"" << 2;
    QTest::newRow("apostrophe") << "O'Brien" << 3;
    QTest::newRow("looks like a condition") << "x\" OR \"1\"=\"1" << 4;
    QTest::newRow("half of a quoted name") << "Say \"" << -1;
}

// The selected row is renamed and stored. group_concat then lists every ID now named renamed, so
// any other row written by mistake would show up as an extra ID in the result.
void TestDataFile::quotedNamesSelectExactlyTheirRow()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SmallFile));
    {
        auto file = openFile(path);
        auto recordset = file->OpenQuery(QStringLiteral("Select * from TLWBASE where TAXA = \"") + name + QLatin1Char('"'));
        if (id < 0) {
            QVERIFY(recordset->Eof());
            return;
        }
        QCOMPARE(recordset->Field(QStringLiteral("ID")).toInt(), id);
        recordset->SetField(QStringLiteral("Taxa"), QStringLiteral("renamed"));
        recordset->Update();
        recordset->MoveLast();
        QCOMPARE(recordset->Field(QStringLiteral("ID")).toInt(), id); // one row only
    }
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT group_concat(ID) FROM TLWBASE WHERE TAXA = 'renamed'")).toString(),
             QString::number(id));
}

// Name lookup ignores letter case but not accents: ÀGLU finds àGLU, áGLU is a separate column, and
// plain aGLU is not found. FieldAt counts from 0, so 2 is àGLU and 3 is áGLU. Index 5 is past the
// five columns and fails with ItemNotFound.
void TestDataFile::fieldsByNameAndPosition()
{
    DataFixture fixture;
    auto file = openFile(fixture.create(QString::fromUtf8(SmallFile)));
    auto recordset = file->OpenQuery(QStringLiteral("Select * from TLWBASE where ID = 1"));
    QCOMPARE(recordset->FieldCount(), 5);
    QCOMPARE(recordset->Field(QStringLiteral("àGLU")).toDouble(), 10.0);
    QCOMPARE(recordset->Field(QStringLiteral("áGLU")).toDouble(), 90.0);
    QCOMPARE(recordset->Field(QStringLiteral("ÀGLU")).toDouble(), 10.0);
    QCOMPARE(recordset->FieldAt(2).toDouble(), 10.0);
    QCOMPARE(recordset->FieldAt(3).toDouble(), 90.0);
    QCOMPARE(failureNumber([&] { recordset->Field(QStringLiteral("aGLU")); }), ErrNo::ItemNotFound);
    QCOMPARE(failureNumber([&] { recordset->FieldAt(5); }), ErrNo::ItemNotFound);

    // On an empty result, reading, assigning and MoveLast all fail with NoCurrentRecord rather
    // than returning an empty value.
    auto empty = file->OpenQuery(QStringLiteral("Select * from TLWBASE where ID = 9"));
    QCOMPARE(failureNumber([&] { empty->Field(QStringLiteral("ID")); }), ErrNo::NoCurrentRecord);
    QCOMPARE(failureNumber([&] { empty->SetField(QStringLiteral("TAXA"), QStringLiteral("x")); }), ErrNo::NoCurrentRecord);
    QCOMPARE(failureNumber([&] { empty->MoveLast(); }), ErrNo::NoCurrentRecord);
}

// SetField changes what Field returns at once, but the file keeps the old value until Update. A
// recordset dropped without Update leaves the file untouched.
void TestDataFile::assignmentsReachTheFileOnlyAtUpdate()
{
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SmallFile));
    const QString taxonOne = QStringLiteral("SELECT TAXA FROM TLWBASE WHERE ID = 1");
    auto file = openFile(path);
    {
        auto recordset = file->OpenQuery(QStringLiteral("Select * from TLWBASE where ID = 1"));
        recordset->SetField(QStringLiteral("Taxa"), QStringLiteral("dropped"));
        QCOMPARE(recordset->Field(QStringLiteral("TAXA")).toString(), QStringLiteral("dropped"));
        QCOMPARE(DataFixture::value(path, taxonOne).toString(), QStringLiteral("B. capillosus"));
        // released without Update
    }
    QCOMPARE(DataFixture::value(path, taxonOne).toString(), QStringLiteral("B. capillosus"));

    auto recordset = file->OpenQuery(QStringLiteral("Select * from TLWBASE where ID = 1"));
    recordset->SetField(QStringLiteral("Taxa"), QStringLiteral("stored"));
    recordset->Update();
    QCOMPARE(DataFixture::value(path, taxonOne).toString(), QStringLiteral("stored"));
    // Stored values are the row's own from now on: a second edit of the same row works.
    recordset->SetField(QStringLiteral("FREQ"), qint16(7));
    recordset->Update();
    // The concatenation checks both stored edits in one read: FREQ 7 and TAXA stored give
    // "7/stored".
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT FREQ || '/' || TAXA FROM TLWBASE WHERE ID = 1")).toString(),
             QStringLiteral("7/stored"));
}

// Update fails with RowNotLocated when the held row no longer matches the file. This happens when
// another writer changed a column that was not assigned here (FREQ), deleted the row, or when the
// table holds an identical twin. The final counts show that none of the three wrote anything.
void TestDataFile::updateRefusesARowChangedOrAmbiguous()
{
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SmallFile));
    auto file = openFile(path);

    auto changed = file->OpenQuery(QStringLiteral("Select * from TLWBASE where ID = 1"));
    DataFixture::execute(path, QStringLiteral("UPDATE TLWBASE SET FREQ = 5 WHERE ID = 1;"));
    changed->SetField(QStringLiteral("Taxa"), QStringLiteral("lost"));
    QCOMPARE(failureNumber([&] { changed->Update(); }), ErrNo::RowNotLocated);

    auto removed = file->OpenQuery(QStringLiteral("Select * from TLWBASE where ID = 2"));
    DataFixture::execute(path, QStringLiteral("DELETE FROM TLWBASE WHERE ID = 2;"));
    removed->SetField(QStringLiteral("Taxa"), QStringLiteral("lost"));
    QCOMPARE(failureNumber([&] { removed->Update(); }), ErrNo::RowNotLocated);

    auto twins = file->OpenQuery(QStringLiteral("Select * from Twins"));
    twins->SetField(QStringLiteral("Note"), QStringLiteral("lost"));
    QCOMPARE(failureNumber([&] { twins->Update(); }), ErrNo::RowNotLocated);

    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(*) FROM TLWBASE WHERE TAXA = 'lost'")).toInt(), 0);
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(*) FROM Twins WHERE Note = 'n'")).toInt(), 2);
}

// An empty table reads as both Bof and Eof. AddNew creates a current row to assign to, and Update
// inserts it, leaving the ID to the autoincrement key. The expected row shows the QDate stored as
// year-month-day text and the qint16 Build stored with SQLite type integer.
void TestDataFile::addNewAppendsARow()
{
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SmallFile));
    auto file = openFile(path);
    auto history = file->OpenQuery(QStringLiteral("Select * from updates"));
    QVERIFY(history->Bof() && history->Eof());
    history->AddNew();
    QVERIFY(!history->Eof());
    history->SetField(QStringLiteral("Date"), QDate(2026, 12, 12));
    history->SetField(QStringLiteral("Minor"), qint16(0));
    history->SetField(QStringLiteral("Build"), qint16(771));
    history->SetField(QStringLiteral("Reason"), QStringLiteral("Patch 0613"));
    history->Update();
    QCOMPARE(DataFixture::rows(path, QStringLiteral("SELECT Date, Minor, Build, Reason, typeof(Build) FROM updates")),
             (QList<QVariantList>{{QStringLiteral("2026-12-12"), 0, 771, QStringLiteral("Patch 0613"),
                                   QStringLiteral("integer")}}));
}

// A date column accepts month/day/year text with one- or two-digit parts, or a QDate, and stores
// year-month-day text. Text that is not a date, or a day the month lacks, fails with
// DataTypeConversion. An invalid QVariant stores SQL null, which reads back as "null:" because
// ifnull turns the value into empty text.
void TestDataFile::valuesAreStoredByColumnKind_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored"); // typeof || ':' || value, or the failure number

    QTest::newRow("date text into date column") << "lastupdated" << QVariant("06/18/2013") << "text:2013-06-18";
    QTest::newRow("short date text") << "lastupdated" << QVariant("6/8/2013") << "text:2013-06-08";
    QTest::newRow("date into date column") << "lastupdated" << QVariant(QDate(2009, 10, 22)) << "text:2009-10-22";
    QTest::newRow("not a date") << "lastupdated" << QVariant("soon") << QString::number(ErrNo::DataTypeConversion);
    QTest::newRow("impossible date") << "lastupdated" << QVariant("02/30/2013") << QString::number(ErrNo::DataTypeConversion);
    QTest::newRow("version text into text column") << "DBVersion" << QVariant("6.13") << "text:6.13";
    QTest::newRow("null") << "DBVersion" << QVariant() << "null:";
}

// SetField and Update share one failure check, so a conversion refused by either call is caught. A
// zero failure number counts as success, and the stored type and value are then read back from the
// file.
void TestDataFile::valuesAreStoredByColumnKind()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SmallFile));
    auto file = openFile(path);
    auto panel = file->OpenQuery(QStringLiteral("Select * from Panels where panelcode='QD'"));
    const qint32 failure = failureNumber([&] {
        panel->SetField(column, value);
        panel->Update();
    });
    const QString result = failure != 0
        ? QString::number(failure)
        : DataFixture::value(path, QStringLiteral("SELECT typeof(%1) || ':' || ifnull(%1, '') FROM Panels WHERE panelcode = 'QD'")
                                       .arg(column)).toString();
    QCOMPARE(result, stored);
}

// After Close, State reports closed, and every other call fails with ObjectClosed, including a
// second Close.
void TestDataFile::closedRecordsetAndClosedFileRefuseWork()
{
    DataFixture fixture;
    auto file = openFile(fixture.create(QString::fromUtf8(SmallFile)));
    auto recordset = file->OpenQuery(QStringLiteral("Select * from TLWBASE where ID = 1"));
    recordset->Close();
    QCOMPARE(recordset->State(), Recordset::StateClosed);
    QCOMPARE(failureNumber([&] { recordset->Eof(); }), ErrNo::ObjectClosed);
    QCOMPARE(failureNumber([&] { recordset->Field(QStringLiteral("ID")); }), ErrNo::ObjectClosed);
    QCOMPARE(failureNumber([&] { recordset->Close(); }), ErrNo::ObjectClosed);

    // A recordset that outlives CloseDataFile still accepts an assignment, but its Update fails
    // with ObjectClosed.
    auto outlived = file->OpenQuery(QStringLiteral("Select * from TLWBASE where ID = 1"));
    file->CloseDataFile();
    outlived->SetField(QStringLiteral("Taxa"), QStringLiteral("x"));
    QCOMPARE(failureNumber([&] { outlived->Update(); }), ErrNo::ObjectClosed);
}

// A separate Qt connection takes an exclusive transaction, so the component cannot write. Its
// Update must fail with Locked, and the row must keep its old name once the lock is gone.
void TestDataFile::lockedFileFailsTheWriteAfterWaiting()
{
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SmallFile));
    auto file = openFile(path);
    auto recordset = file->OpenQuery(QStringLiteral("Select * from TLWBASE where ID = 1"));

    // A named connection is used so it can be removed afterwards without touching any default
    // connection.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(path);
    QVERIFY(other.open());
    QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    recordset->SetField(QStringLiteral("Taxa"), QStringLiteral("locked out"));
    QCOMPARE(failureNumber([&] { recordset->Update(); }), ErrNo::Locked);
    QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
    other.close();
    // The last QSqlDatabase handle is dropped before removeDatabase, because Qt only removes a
    // connection cleanly once no copy of it remains in use.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT TAXA FROM TLWBASE WHERE ID = 1")).toString(),
             QStringLiteral("B. capillosus"));
}

// The test class is declared in this file, so the moc output for its Q_OBJECT must be included
// here.
QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
