// The data file's ODBC engine, the one that reaches Access files, driven for real through
// unixODBC and the SQLite ODBC driver: registered in a private driver list, it opens SQLite
// data files through ODBC, and every result is held against the native SQLite engine's.
// The Access driver is never in that list, so Access files meet the "driver missing" path.
#include "datafile/DataFile.h"
#include "datafile/DataFileFormat.h"
#include "datafile/Recordset.h"
#include "edits/EditPrimitives.h"
#include "edits/EditSession.h"
#include "edits/UpdateHistory.h"
#include "patch0613/ApplyPatch.h"
#include "shell/ErrorReport.h"
#include "shell/RunLog.h"
#include "foundation/RunError.h"
#include "shell/ExitStatus.h"
#include "support/DataFixture.h"
#include "support/Failures.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Dump = QMap<QString, QList<QVariantList>>;

// Section name under which initTestCase writes the SQLite ODBC library into the private
// odbcinst.ini; sqliteThroughOdbc asks for a driver by this name, so the two must stay equal.
const QString TestDriver = QStringLiteral("ORVA test SQLite3");
// Given to every ErrorReport for both engines, so the recorded message texts of a native run and
// an ODBC run can be compared as they are.
const QString BoxTitle = QStringLiteral("ORVA Patch 0613");
// Exact text openFailure must give for a Jet or ACE header when the driver list has no Access
// driver; the standalone program must also print it on standard error.
const QString NoAccessDriver =
    QStringLiteral("Access data file (Jet/ACE) recognised, but no Microsoft Access ODBC driver is installed");

// Chooses how openWith sets up a DataFile: Native leaves its default SQLite handling, Odbc
// installs sqliteThroughOdbc for the SQLite format.
enum class Engine { Native, Odbc };

// Driver names are tried in list order, as the "first driver missing, second there" row of
// opensThroughOdbc shows; the third string is the driver's name in the failure text, e.g. "no
// SQLite ODBC driver is installed".
OdbcEngine sqliteThroughOdbc(const QStringList &drivers = {TestDriver})
{
    return {drivers, QStringLiteral("Database"), QStringLiteral("SQLite ODBC driver")};
}

// Uses qFatal rather than QFAIL because QFAIL only returns from a void test function; a file that
// does not open here ends the whole test run with the path and openFailure text.
std::unique_ptr<DataFile> openWith(Engine engine, const QString &path)
{
    auto file = std::make_unique<DataFile>();
    // The ODBC engine is installed before the path is set and the file opened, the same order
    // every test here keeps.
    if (engine == Engine::Odbc)
        file->setOdbcEngine(DataFileFormat::SQLite, sqliteThroughOdbc());
    file->SetDataPath(path);
    file->OpenDataFile();
    if (!file->IsOpen())
        qFatal("%s did not open: %s", qPrintable(path), qPrintable(file->openFailure()));
    return file;
}

// The Qt drivers of the connections that are open now.
QStringList openDrivers()
{
    // Reads every registered connection name; a test expects an empty list once a DataFile has
    // closed or failed to open.
    QStringList drivers;
    // Passing false to database() reads the driver name without opening a closed connection as a
    // side effect.
    for (const QString &name : QSqlDatabase::connectionNames())
        drivers.append(QSqlDatabase::database(name, false).driverName());
    return drivers;
}

// The SQLite ODBC driver's library, looked for where this platform keeps libraries, then
// where the system's own driver list says it is.
QString sqliteOdbcLibrary()
{
    // Candidate folders are checked in order and the first that holds the library wins: Qt's
    // library folder and its odbc subfolder, then prefix/lib and prefix/lib64, each with its own
    // odbc subfolder and the odbc subfolder of every folder inside it.
    const QString name = QStringLiteral("libsqlite3odbc.so");
    const QString libraries = QLibraryInfo::path(QLibraryInfo::LibrariesPath);
    const QString prefix = QLibraryInfo::path(QLibraryInfo::PrefixPath);
    QStringList folders = {libraries + QStringLiteral("/odbc"), libraries};
    for (const QString &lib : {QStringLiteral("/lib"), QStringLiteral("/lib64")}) {
        folders << prefix + lib + QStringLiteral("/odbc") << prefix + lib;
        // Covers per-architecture folders, e.g. with prefix /usr this adds
        // /usr/lib/x86_64-linux-gnu/odbc.
        QDirIterator subfolders(prefix + lib, QDir::Dirs | QDir::NoDotAndDotDot);
        while (subfolders.hasNext())
            folders << subfolders.next() + QStringLiteral("/odbc");
    }
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // Fallback: asks unixODBC's odbcinst for the section of a driver named SQLite3. Because
    // initTestCase calls this before it points the environment at the private list, the query
    // reads the system's own list.
    const QString odbcinst = QStandardPaths::findExecutable(QStringLiteral("odbcinst"));
    if (!odbcinst.isEmpty()) {
        QProcess query;
        query.start(odbcinst, {QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("-n"), QStringLiteral("SQLite3")});
        // If odbcinst cannot start or prints nothing, the loop below finds no line and the
        // function returns empty.
        query.waitForFinished();
        for (const QString &line : QString::fromLocal8Bit(query.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            // section(…, 1) keeps everything after the first '=', so
            // "Driver=/usr/lib/odbc/libsqlite3odbc.so" gives the path. A "Driver64=" line also
            // passes the startsWith test.
            const QString value = line.section(QLatin1Char('='), 1).trimmed();
            if (line.trimmed().startsWith(QLatin1String("Driver")) && QDir::isAbsolutePath(value) && QFileInfo::exists(value))
                return value;
        }
    }
    // An empty result makes initTestCase fail before any test runs.
    return QString();
}

// Panel file with edge cases: names holding double quotes and an apostrophe, a Null FREQ, ID 40000
// above the 16-bit range, a non-ASCII column name, and GKM tables without a key that hold twin
// names and a Null ID.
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

// What one edit did to a fresh copy of the panel file.
struct EditOutcome {
    // The value the edit returned, compared between engines with operator==.
    TaxonLookup result;
    // Only the text of each shown box is kept, in the order shown.
    QStringList messages;
    // Every table of the file, read after the session and file are gone.
    Dump dump;
};

// Each call builds its own fixture from Panel, so the native and ODBC runs start from identical
// files. The inner block ends the file's and session's lifetimes before the dump reads the path.
EditOutcome runEdit(Engine engine, const QString &edit, const QString &table, const QString &text, int id)
{
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(Panel));
    RecordingMessageBox box;
    ErrorReport errors(box, BoxTitle);
    RecordingDisplay display;
    EditOutcome outcome;
    {
        auto file = openWith(engine, path);
        EditSession session{file.get(), errors, display};
        // Used only by rename and designate; "B. capillosus" becomes "Pseud. B. capillosus".
        const QString newName = QStringLiteral("Pseud. ") + text;
        // Any edit name other than find, rename, designate or note falls through to the
        // update-history branch, which the "history" rows use.
        if (edit == QLatin1String("find")) {
            outcome.result = FindTaxon(session, text, table);
        } else if (edit == QLatin1String("rename")) {
            outcome.result = RenameTaxon(session, text, newName, table, false);
        } else if (edit == QLatin1String("designate")) {
            outcome.result = RenameTaxon(session, text, newName, table, true);
        } else if (edit == QLatin1String("note")) {
            // id is used only here, wrapped as an already-found taxon; e.g. id 9 names no TLWINFO
            // row.
            outcome.result = ReplaceTaxonNote(session, TaxonLookup::found(TaxonID(id)), text, table);
        } else {
            // Twice: the second run finds its own row last and appends nothing.
            const UpdateRecord record{QDate(2013, 6, 18), 0, 771, text};
            WriteUpdateHistory(session, record);
            WriteUpdateHistory(session, record);
        }
    }
    for (const auto &shown : box.shown)
        outcome.messages.append(shown.text);
    outcome.dump = DataFixture::dump(path);
    return outcome;
}

// One run of the patch script over the demo file, after a change of its content.
struct ScriptOutcome {
    // Texts of the shown boxes, in order, compared between engines.
    QStringList messages;
    // Values the display recorded; the test also requires at least one.
    QList<int> progress;
    Dump dump;
    // Always two entries, since the loop below runs ApplyPatch exactly twice.
    QList<int> changedRows; // by the first run, then by a second one
};

// The optional change is written straight into the demo file before the DataFile opens it, so both
// engines see the same altered content.
ScriptOutcome runScript(Engine engine, const QString &change)
{
    DataFixture fixture;
    const QString path = fixture.createDemo();
    if (!change.isEmpty())
        DataFixture::execute(path, change);
    RecordingMessageBox box;
    ErrorReport errors(box, BoxTitle);
    RecordingDisplay display;
    ScriptOutcome outcome;
    {
        auto file = openWith(engine, path);
        EditSession session{file.get(), errors, display};
        NoRunLog log;
        for (int run = 0; run < 2; ++run) {
            // changedRows is a running count on the open file, so each run's share is the
            // difference. E.g. 98 after the first run and 98 again after the second gives {98, 0}.
            const int before = file->changedRows();
            ApplyPatch(session, log);
            outcome.changedRows.append(file->changedRows() - before);
        }
    }
    for (const auto &shown : box.shown)
        outcome.messages.append(shown.text);
    outcome.progress = display.progress;
    outcome.dump = DataFixture::dump(path);
    return outcome;
}

// Builds a header test file: `at` zero bytes, with the first four replaced by a fixed prefix when
// at ≥ 4, then the text, a NUL and 200 padding bytes. With at = 4 the text starts right after the
// prefix; with at = 0 there is no prefix; with at = 5 one zero byte sits between them.
QByteArray withHeader(const char *text, int at)
{
    QByteArray bytes(at, '\0');
    if (at >= 4)
        bytes.replace(0, 4, QByteArray("\0\1\0\0", 4));
    bytes += QByteArray(text) + QByteArray(1, '\0');
    // The padding keeps the file well past the header text, unlike the "cut short" row, which is
    // 16 bytes long.
    return bytes + QByteArray(200, '\0');
}

} // namespace

// Data-driven Qt Test cases: each X_data slot adds named rows that QFETCH reads in the slot X,
// which runs once per row.
class TestOdbc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formatIsToldByTheHeader_data();
    void formatIsToldByTheHeader();
    void accessFileWithoutDriverStaysClosed_data();
    void accessFileWithoutDriverStaysClosed();
    void programTellsWhyOnStandardError();
    void opensThroughOdbc_data();
    void opensThroughOdbc();
    void accessConnectionString_data();
    void accessConnectionString();
    void driverManagerTextsTellAMissingDriver_data();
    void driverManagerTextsTellAMissingDriver();
    void selectFormsMatchTheNativeEngine_data();
    void selectFormsMatchTheNativeEngine();
    void valuesAreHandedOverAsTheirKind_data();
    void valuesAreHandedOverAsTheirKind();
    void editsMatchTheNativeEngine_data();
    void editsMatchTheNativeEngine();
    void scriptMatchesTheNativeEngine_data();
    void scriptMatchesTheNativeEngine();
    void updateStoresExactlyTheRowRead_data();
    void updateStoresExactlyTheRowRead();
    void noteLongerThan255CharactersIsReplaced_data();
    void noteLongerThan255CharactersIsReplaced();
    void transactionStoresOrUndoesTogether_data();
    void transactionStoresOrUndoesTogether();
    void copyIsTheFileAsItIs_data();
    void copyIsTheFileAsItIs();

private:
    // Holds odbcinst.ini and odbc.ini for the whole run; the environment variables set in
    // initTestCase point into it, so it must live as long as the test object.
    QTemporaryDir driverList_;
};

// Runs once before any test, so every ODBC connection in this run sees only the private driver
// list.
void TestOdbc::initTestCase()
{
    // Must run before the qputenv calls below, or the odbcinst fallback would query the private
    // list instead of the system's.
    const QString library = sqliteOdbcLibrary();
    if (library.isEmpty())
        QFAIL("the SQLite ODBC driver (package libsqliteodbc) is not installed");
    // The QODBC plugin must load, or no ODBC row could run.
    QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")));
    QVERIFY(driverList_.isValid());
    // A private driver list that knows only the SQLite driver; set before the first ODBC call.
    QFile drivers(driverList_.filePath(QStringLiteral("odbcinst.ini")));
    QVERIFY(drivers.open(QIODevice::WriteOnly));
    // Produces a single section, e.g. "[ORVA test SQLite3]" with a Driver= line giving the found
    // library path, so no Access driver is ever listed.
    drivers.write(QStringLiteral("[%1]\nDescription=SQLite 3 through ODBC, for these tests\nDriver=%2\n")
                      .arg(TestDriver, library).toUtf8());
    drivers.close();
    QFile sources(driverList_.filePath(QStringLiteral("odbc.ini")));
    // An empty data source list, so no data source from the user's own files is visible.
    QVERIFY(sources.open(QIODevice::WriteOnly));
    sources.close();
    // unixODBC reads ODBCSYSINI as the folder of its system files, ODBCINSTINI as the driver
    // list's name inside it, and ODBCINI as the user data source file.
    qputenv("ODBCSYSINI", QFile::encodeName(driverList_.path()));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    qputenv("ODBCINI", QFile::encodeName(sources.fileName()));
}

// Accepted only: the Jet or ACE text right after the four-byte prefix, in the exact letter case
// and complete, or the SQLite header at byte 0. A shifted, re-cased, short or empty file is
// Unknown.
void TestOdbc::formatIsToldByTheHeader_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<DataFileFormat>("format");

    QTest::newRow("Jet 3/4") << withHeader("Standard Jet DB", 4) << DataFileFormat::JetOrAce;
    QTest::newRow("ACE") << withHeader("Standard ACE DB", 4) << DataFileFormat::JetOrAce;
    QTest::newRow("SQLite") << QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\0') << DataFileFormat::SQLite;
    QTest::newRow("Jet text at byte 0") << withHeader("Standard Jet DB", 0) << DataFileFormat::Unknown;
    QTest::newRow("Jet text at byte 5") << withHeader("Standard Jet DB", 5) << DataFileFormat::Unknown;
    QTest::newRow("other letter case") << withHeader("STANDARD JET DB", 4) << DataFileFormat::Unknown;
    QTest::newRow("cut short") << QByteArray("\0\1\0\0Standard Jet", 16) << DataFileFormat::Unknown;
    QTest::newRow("empty") << QByteArray() << DataFileFormat::Unknown;
}

// Every row is written under the .mdb name, including the SQLite one, so the result shows that the
// bytes decide the format and not the extension.
void TestOdbc::formatIsToldByTheHeader()
{
    QFETCH(QByteArray, content);
    QFETCH(DataFileFormat, format);
    DataFixture fixture;
    QFile file(QDir(fixture.folder()).filePath(QStringLiteral("ORVAData.mdb")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QCOMPARE(detectDataFileFormat(file.fileName()), format);
}

// Both Access header variants must take the same no-driver path.
void TestOdbc::accessFileWithoutDriverStaysClosed_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("Jet 3/4") << withHeader("Standard Jet DB", 4);
    QTest::newRow("ACE") << withHeader("Standard ACE DB", 4);
}

// The DataFile is left with its default engines; the private driver list has no Access driver, so
// the open must fail with the exact NoAccessDriver text.
void TestOdbc::accessFileWithoutDriverStaysClosed()
{
    QFETCH(QByteArray, content);
    DataFixture fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("ORVAData.mdb"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(content);
    written.close();

    DataFile file;
    file.SetDataPath(path);
    file.OpenDataFile();
    QVERIFY(!file.IsOpen());
    QCOMPARE(file.openFailure(), NoAccessDriver);
    // A failed open leaves no connection registered.
    QVERIFY(openDrivers().isEmpty());
    // failureNumber runs the call and returns the raised failure's number, 0 when none; a query on
    // the unopened file must fail with ObjectClosed.
    QCOMPARE(failureNumber([&] { file.OpenQuery(QStringLiteral("Select * from Panels")); }), ErrNo::ObjectClosed);

    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // The failed open wrote nothing into the file.
    QCOMPARE(after.readAll(), content);
    // No other file, hidden ones included, was created beside the data file.
    QCOMPARE(QDir(fixture.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ORVAData.mdb")});
}

// Runs the built program as a separate process from a copy placed next to a Jet-headed
// ORVAData.mdb; the reported path below is that data file's path.
void TestOdbc::programTellsWhyOnStandardError()
{
    QTemporaryDir folder;
    QTemporaryDir config;
    const QString program = QDir(folder.path()).filePath(QStringLiteral("ORVAPatch-0613"));
    QVERIFY(QFile::copy(QStringLiteral(ORVA_PROGRAM_PATH), program));
    const QString dataFile = QDir(folder.path()).filePath(QStringLiteral("ORVAData.mdb"));
    QFile written(dataFile);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(withHeader("Standard Jet DB", 4));
    written.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fresh config folder, so settings stored by earlier runs of the program cannot steer this
    // one.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--unattended")});
    // Two minutes at most; a hang fails the test here instead of blocking the run.
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), ExitStatus::NoDataFile);

    // Empty lines are dropped; "recognised" occurs only in the failure text, which selects the
    // message line.
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Once, in the message record, under the message's own text.
    const QStringList told = lines.filter(QStringLiteral("recognised"));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("failed to locate the ORVAData.mdb data file")), qPrintable(told.first()));
    // The line must hold a literal backslash-n, then the native path, ": ", the failure text and a
    // closing double quote, i.e. the message is printed as one quoted string with its newline
    // escaped.
    QVERIFY2(told.first().contains(QStringLiteral("\\n") + QDir::toNativeSeparators(dataFile) + QStringLiteral(": ")
                                   + NoAccessDriver + QLatin1Char('"')),
             qPrintable(told.first()));
}

void TestOdbc::opensThroughOdbc_data()
{
    QTest::addColumn<QStringList>("drivers");
    QTest::addColumn<QString>("failure"); // empty when the file opens

    // An empty failure means the file must open and leave exactly one QODBC connection.
    QTest::newRow("registered driver") << QStringList{TestDriver} << "";
    QTest::newRow("first driver missing, second there") << QStringList{"No Such Driver", TestDriver} << "";
    QTest::newRow("no driver there")
        << QStringList{"No Such Driver"} << "SQLite data file recognised, but no SQLite ODBC driver is installed";
}

// Opens and closes through ODBC only, then requires no connection left and an unchanged dump:
// opening and closing write nothing.
void TestOdbc::opensThroughOdbc()
{
    QFETCH(QStringList, drivers);
    QFETCH(QString, failure);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(Panel));
    const Dump before = DataFixture::dump(path);
    DataFile file;
    file.setOdbcEngine(DataFileFormat::SQLite, sqliteThroughOdbc(drivers));
    file.SetDataPath(path);
    file.OpenDataFile();
    QCOMPARE(file.IsOpen(), failure.isEmpty());
    QCOMPARE(file.openFailure(), failure);
    QCOMPARE(openDrivers(), failure.isEmpty() ? QStringList{QStringLiteral("QODBC")} : QStringList{});
    file.CloseDataFile();
    QVERIFY(openDrivers().isEmpty());
    QCOMPARE(DataFixture::dump(path), before);
}

void TestOdbc::accessConnectionString_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("connection");

    // Blanks and parentheses need no quoting. A value with a semicolon is wrapped in braces, and a
    // closing brace inside it is doubled: a;b}\… becomes {a;b}}\…}.
    QTest::newRow("plain") << "ORVA\\ORVAData.mdb"
                           << "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=ORVA\\ORVAData.mdb;";
    QTest::newRow("blanks and parentheses") << "Program Files (x86)\\ORVA\\ORVAData.mdb"
        << "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=Program Files (x86)\\ORVA\\ORVAData.mdb;";
    QTest::newRow("semicolon") << "a;b\\ORVAData.mdb"
                               << "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={a;b\\ORVAData.mdb};";
    QTest::newRow("semicolon and brace") << "a;b}\\ORVAData.mdb"
                                         << "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={a;b}}\\ORVAData.mdb};";
}

void TestOdbc::accessConnectionString()
{
    QFETCH(QString, path);
    QFETCH(QString, connection);
    const OdbcEngine access = OdbcEngine::microsoftAccess();
    // Built with the first of the Access engine's driver names, the one whose braced name appears
    // in every expected string.
    QCOMPARE(access.connectionString(access.drivers.first(), path), connection);
}

void TestOdbc::driverManagerTextsTellAMissingDriver_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("missing");

    // The three rows expected true are texts in which the driver manager says the driver is absent
    // or cannot load. The two false rows are answers from the Access driver itself, which is
    // present.
    QTest::newRow("Windows, no such driver")
        << "[Microsoft][ODBC Driver Manager] Data source name not found and no default driver" << true;
    QTest::newRow("Windows, driver not loadable")
        << "[Microsoft][ODBC Driver Manager] The driver could not be loaded due to system error 193" << true;
    QTest::newRow("unixODBC, no such driver")
        << "[unixODBC][Driver Manager]Can't open lib 'Microsoft Access Driver (*.mdb, *.accdb)' : file not found" << true;
    QTest::newRow("the driver's own refusal")
        << "[Microsoft][ODBC Driver Manager] Driver's SQLSetConnectAttr failed "
           "[Microsoft][ODBC Microsoft Access Driver] Not a valid file." << false;
    QTest::newRow("file locked") << "[Microsoft][ODBC Microsoft Access Driver] The database has been placed in a state "
                                    "by user 'Admin' on machine 'LAB1' that prevents it from being opened or locked." << false;
}

void TestOdbc::driverManagerTextsTellAMissingDriver()
{
    QFETCH(QString, text);
    QFETCH(bool, missing);
    // The text is given as the database part of the QSqlError, with a fixed driver part.
    QCOMPARE(OdbcEngine::isDriverMissing(QSqlError(QStringLiteral("QODBC: Unable to connect"), text)), missing);
}

void TestOdbc::selectFormsMatchTheNativeEngine_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("column"); // read by name from the first and the last row
    // Only the native result is checked against this value; the ODBC run must then match the
    // native list in full.
    QTest::addColumn<QString>("first");  // its value in the first row, or the failure number

    // Failures appear as their numbers in text form, so they sit in the same string column.
    const QString noSuchTable = QString::number(ErrNo::NoSuchTable);
    const QString noValueGiven = QString::number(ErrNo::NoValueGiven);
    QTest::newRow("whole table") << "Select * from TLWBASE" << "TAXA" << "B. capillosus";
    QTest::newRow("by id, two blanks") << "Select * from TLWBASE where ID =  3" << "TAXA" << "Say \"hi\"";
    QTest::newRow("by name with double quotes") << "Select * from TLWBASE where TAXA = \"Say \"hi\"\"" << "ID" << "3";
    QTest::newRow("by name with an apostrophe") << "Select * from TLWBASE where TAXA = \"O'Brien\"" << "FREQ" << "Null";
    // Table, column and value case differ from the stored names, including the non-ASCII column
    // ÀGLU against àGLU.
    QTest::newRow("names in other case") << "Select * from tlwbase where taxa = \"B. capillosus\"" << "ÀGLU" << "10.5";
    QTest::newRow("by code") << "Select * from Panels where panelcode='TLW'" << "PanelCode" << "TLW";
    // An empty expectation matches a query that finds no row: the list stays empty and value(0)
    // returns an empty string.
    QTest::newRow("absent name") << "Select * from TLWBASE where TAXA = \"B. fragilis\"" << "ID" << "";
    QTest::newRow("missing table") << "Select * from QDBASE" << "ID" << noSuchTable;
    QTest::newRow("missing column") << "Select * from TLWBASE where NAME = \"x\"" << "ID" << noValueGiven;
}

void TestOdbc::selectFormsMatchTheNativeEngine()
{
    QFETCH(QString, sql);
    QFETCH(QString, column);
    QFETCH(QString, first);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(Panel));
    // The field of the first and the last row and the last row's third field, or the failure.
    const auto read = [&](Engine engine) {
        auto file = openWith(engine, path);
        QStringList seen;
        // Null is shown as "Null", so a Null and an empty text stay apart.
        const auto shown = [](const QVariant &value) { return value.isNull() ? QStringLiteral("Null") : value.toString(); };
        const qint32 failure = failureNumber([&] {
            auto recordset = file->OpenQuery(sql);
            // A query with no rows ends the read with nothing seen and no failure.
            if (recordset->Eof())
                return;
            seen.append(shown(recordset->Field(column)));
            recordset->MoveLast();
            seen.append(shown(recordset->Field(column)));
            seen.append(shown(recordset->FieldAt(2)));
        });
        if (failure != 0)
            seen.append(QString::number(failure));
        return seen;
    };
    // Native is read first, and each engine opens its own DataFile on the same unchanged fixture,
    // since reading writes nothing.
    const QStringList native = read(Engine::Native);
    QCOMPARE(native.value(0), first);
    QCOMPARE(read(Engine::Odbc), native);
}

void TestOdbc::valuesAreHandedOverAsTheirKind_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    // E.g. "text:6.13", or "null:" for a Null, because ifnull turns the value part into an empty
    // text.
    QTest::addColumn<QString>("stored"); // typeof || ':' || value, as the native engine stores it

    // US-style date text is stored as ISO text, 2013-06-18, the same as a QDate is stored.
    QTest::newRow("date text") << "Select * from Panels where panelcode='QD'" << "lastupdated"
                               << QVariant("06/18/2013") << "text:2013-06-18";
    QTest::newRow("date") << "Select * from Panels where panelcode='QD'" << "lastupdated"
                          << QVariant(QDate(2009, 10, 22)) << "text:2009-10-22";
    QTest::newRow("version text") << "Select * from Panels where panelcode='QD'" << "DBVersion"
                                  << QVariant("6.13") << "text:6.13";
    // A 16-bit integer QVariant must arrive as an integer, not as text.
    QTest::newRow("16-bit integer") << "Select * from TLWBASE where ID = 1" << "FREQ"
                                    << QVariant::fromValue(qint16(2500)) << "integer:2500";
    QTest::newRow("double") << "Select * from TLWBASE where ID = 1" << "àGLU" << QVariant(0.282907) << "real:0.282907";
    QTest::newRow("text") << "Select * from TLWBASE where ID = 1" << "Taxa"
                          << QVariant("Pseud. \"capillosus\" O'Brien") << "text:Pseud. \"capillosus\" O'Brien";
    QTest::newRow("null") << "Select * from TLWBASE where ID = 1" << "FREQ" << QVariant() << "null:";
}

void TestOdbc::valuesAreHandedOverAsTheirKind()
{
    QFETCH(QString, sql);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    // Each engine gets a fresh fixture, and both must store the same typeof and value.
    for (Engine engine : {Engine::Native, Engine::Odbc}) {
        DataFixture fixture;
        const QString path = fixture.create(QString::fromUtf8(Panel));
        {
            auto file = openWith(engine, path);
            // The query finds one row, which is changed and written back before the block closes
            // the file.
            auto row = file->OpenQuery(sql);
            row->SetField(column, value);
            row->Update();
        }
        // The fourth blank-separated word: "Select * from Panels where …" gives Panels.
        const QString table = sql.section(QLatin1Char(' '), 3, 3);
        // Everything after " where ", e.g. panelcode='QD', reused as the check's condition.
        const QString where = sql.section(QStringLiteral(" where "), 1);
        // The column name is quoted so that àGLU is accepted as an identifier.
        QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT typeof(\"%1\") || ':' || ifnull(\"%1\", '') FROM %2 WHERE %3")
                                              .arg(column, table, where)).toString(),
                 stored);
    }
}

void TestOdbc::editsMatchTheNativeEngine_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("table");
    // text: the name looked up, the new note, or the patch name for the update history.
    QTest::addColumn<QString>("text"); // the taxon's name, the note or the patch's name
    QTest::addColumn<int>("id");       // note replacements only
    // Whether the native edit left the file different from a fresh Panel file.
    QTest::addColumn<bool>("writes");

    QTest::newRow("find") << "find" << "TLWBASE" << "B. capillosus" << 0 << false;
    QTest::newRow("find, absent") << "find" << "TLWBASE" << "B. fragilis" << 0 << false;
    // Reads ID 40000, a value that does not fit a 16-bit integer.
    QTest::newRow("find, ID above 32767") << "find" << "TLWBASE" << "Too big" << 0 << false;
    QTest::newRow("find, no key: the first twin") << "find" << "GKMBASE" << "Twin" << 0 << false;
    // GKMBASE has no key column, and this row's ID is Null.
    QTest::newRow("find, no key: Null ID") << "find" << "GKMBASE" << "No id" << 0 << false;
    QTest::newRow("rename") << "rename" << "TLWBASE" << "Say \"hi\"" << 0 << true;
    QTest::newRow("rename, missing table") << "rename" << "RZEBASE" << "B. capillosus" << 0 << false;
    QTest::newRow("rename, no key: the first twin") << "rename" << "GKMBASE" << "Twin" << 0 << true;
    QTest::newRow("designation") << "designate" << "TLWBASE" << "B. capillosus" << 0 << true;
    QTest::newRow("designation, Null note") << "designate" << "TLWBASE" << "B. caccae" << 0 << true;
    QTest::newRow("designation, no key") << "designate" << "GKMBASE" << "Old name" << 0 << true;
    QTest::newRow("note") << "note" << "TLWINFO" << "Called \"B. fragilis\" in O'Brien's key." << 3 << true;
    // GKMINFO is spelled in other case than the GKMInfo table it must reach.
    QTest::newRow("note, no key, other case") << "note" << "GKMINFO" << "A new note." << 5 << true;
    // No TLWINFO row has ID 9, so nothing is written.
    QTest::newRow("note, no row") << "note" << "TLWINFO" << "A new note." << 9 << false;
    QTest::newRow("update history") << "history" << "updates" << "Patch 0613" << 0 << true;
}

// Each engine runs on its own fresh file; the result, the message texts and the whole dump must
// match.
void TestOdbc::editsMatchTheNativeEngine()
{
    QFETCH(QString, edit);
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(int, id);
    QFETCH(bool, writes);
    const EditOutcome native = runEdit(Engine::Native, edit, table, text, id);
    const EditOutcome odbc = runEdit(Engine::Odbc, edit, table, text, id);
    QCOMPARE(odbc.result, native.result);
    QCOMPARE(odbc.messages, native.messages);
    QCOMPARE(odbc.dump, native.dump);

    DataFixture untouched;
    // Against a third, untouched Panel file: a difference must appear exactly when the row says
    // the edit writes.
    QCOMPARE(native.dump != DataFixture::dump(untouched.create(QString::fromUtf8(Panel))), writes);
}

void TestOdbc::scriptMatchesTheNativeEngine_data()
{
    // SQL written into the demo file before either engine opens it; empty means the demo file as
    // created.
    QTest::addColumn<QString>("change"); // SQL applied to the demo file first
    QTest::addColumn<int>("changedRows"); // by the first run

    // First-run counts: 98 on the demo file, 96 when a rename cannot be applied, 97 with the extra
    // VBASE row, and 0 when QDBASE row 62 is missing.
    QTest::newRow("demo file") << "" << 98;
    QTest::newRow("a rename fails") << "UPDATE ZHBASE SET ID = 40000 WHERE TAXA = 'Ps. magnus';" << 96;
    QTest::newRow("V panel not stamped") << "INSERT INTO VBASE (ID, TAXA) VALUES (901, 'C. dubliniensis');" << 97;
    QTest::newRow("row 62 missing") << "DELETE FROM QDBASE WHERE ID = 62;" << 0;
}

void TestOdbc::scriptMatchesTheNativeEngine()
{
    QFETCH(QString, change);
    QFETCH(int, changedRows);
    const ScriptOutcome native = runScript(Engine::Native, change);
    const ScriptOutcome odbc = runScript(Engine::Odbc, change);
    QCOMPARE(odbc.messages, native.messages);
    QCOMPARE(odbc.progress, native.progress);
    // Values read back through either engine compare equal to the ones written: a second run
    // changes nothing.
    QCOMPARE(odbc.changedRows, native.changedRows);
    QCOMPARE(native.changedRows, (QList<int>{changedRows, 0}));
    // Table names are compared first, then each table's rows one by one.
    QCOMPARE(odbc.dump.keys(), native.dump.keys());
    for (const QString &table : native.dump.keys())
        QCOMPARE(odbc.dump.value(table), native.dump.value(table));
    // Guards against both engines matching only because neither ran.
    QVERIFY(!native.progress.isEmpty());
}

void TestOdbc::updateStoresExactlyTheRowRead_data()
{
    // The first column of the expected text gives the ID, then Name, Note and Day, with '-' for a
    // Null and '|' between rows.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("column"); // assigned "ours"
    QTest::addColumn<QString>("meanwhile"); // what someone else does between read and Update
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("rows");   // the table afterwards

    // With a key the row is found by it and by the assigned columns' values; without one, by
    // all its values. Long texts never.
    QTest::newRow("key") << "Keyed" << 1 << "Name" << "" << true << "1:ours:n:2012-11-05|2:two:-:-";
    QTest::newRow("key, assigned date and Null")
        << "Keyed" << 2 << "Day" << "" << true << "1:one:n:2012-11-05|2:two:-:2013-06-18";
    QTest::newRow("key, assigned column changed")
        << "Keyed" << 1 << "Name" << "UPDATE Keyed SET Name = 'theirs' WHERE ID = 1;" << false
        << "1:theirs:n:2012-11-05|2:two:-:-";
    QTest::newRow("key, assigned Null filled")
        << "Keyed" << 2 << "Day" << "UPDATE Keyed SET Day = '2000-01-01' WHERE ID = 2;" << false
        << "1:one:n:2012-11-05|2:two:-:2000-01-01";
    QTest::newRow("key, assigned long text changed: not compared")
        << "Keyed" << 1 << "Note" << "UPDATE Keyed SET Note = 'theirs' WHERE ID = 1;" << true
        << "1:one:ours:2012-11-05|2:two:-:-";
    QTest::newRow("key, other column changed: both changes stay")
        << "Keyed" << 1 << "Name" << "UPDATE Keyed SET Note = 'theirs' WHERE ID = 1;" << true
        << "1:ours:theirs:2012-11-05|2:two:-:-";
    QTest::newRow("key, row removed") << "Keyed" << 1 << "Name" << "DELETE FROM Keyed WHERE ID = 1;" << false
                                      << "2:two:-:-";
    QTest::newRow("key, key changed") << "Keyed" << 1 << "Name" << "UPDATE Keyed SET ID = 7 WHERE ID = 1;" << false
                                      << "2:two:-:-|7:one:n:2012-11-05";
    QTest::newRow("no key") << "Plain" << 1 << "Name" << "" << true
                            << "1:ours:n:2012-11-05|2:two:-:-|3:twin:n:-|3:twin:n:-";
    QTest::newRow("no key, Null values") << "Plain" << 2 << "Name" << "" << true
                                         << "1:one:n:2012-11-05|2:ours:-:-|3:twin:n:-|3:twin:n:-";
    QTest::newRow("no key, other column changed")
        << "Plain" << 1 << "Name" << "UPDATE Plain SET Day = '2000-01-01' WHERE ID = 1;" << false
        << "1:one:n:2000-01-01|2:two:-:-|3:twin:n:-|3:twin:n:-";
    QTest::newRow("no key, long text changed: not compared")
        << "Plain" << 1 << "Name" << "UPDATE Plain SET Note = 'theirs' WHERE ID = 1;" << true
        << "1:ours:theirs:2012-11-05|2:two:-:-|3:twin:n:-|3:twin:n:-";
    // Both ID 3 rows hold the same values, so the write cannot tell them apart, fails, and leaves
    // both rows as they were.
    QTest::newRow("no key, two rows alike") << "Plain" << 3 << "Name" << "" << false
                                            << "1:one:n:2012-11-05|2:two:-:-|3:twin:n:-|3:twin:n:-";
}

void TestOdbc::updateStoresExactlyTheRowRead()
{
    QFETCH(QString, table);
    QFETCH(int, id);
    QFETCH(QString, column);
    QFETCH(QString, meanwhile);
    QFETCH(bool, stored);
    QFETCH(QString, rows);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SharedRows));
    // ODBC only: the recordset stays open while DataFixture::execute changes the file by another
    // route.
    auto file = openWith(Engine::Odbc, path);
    // The row is read first, before the meanwhile change.
    auto row = file->OpenQuery(QStringLiteral("Select * from %1 where ID = %2").arg(table).arg(id));
    if (!meanwhile.isEmpty())
        DataFixture::execute(path, meanwhile);
    // Day gets a QDate, stored as 2013-06-18; every other column gets the text "ours".
    row->SetField(column, column == QLatin1String("Day") ? QVariant(QDate(2013, 6, 18)) : QVariant(QStringLiteral("ours")));
    // A write that finds no row, or more than one, raises RowNotLocated; the expected rows then
    // show the file without this write.
    QCOMPARE(failureNumber([&] { row->Update(); }), stored ? 0 : ErrNo::RowNotLocated);
    // Ordered by ID, then rowid, so the two alike Plain rows keep a fixed order.
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT group_concat(r, '|') FROM (SELECT ID || ':' || Name || ':' || "
                                                     "ifnull(Note, '-') || ':' || ifnull(Day, '-') AS r FROM %1 ORDER BY ID, rowid)")
                                          .arg(table)).toString(),
             rows);
}

void TestOdbc::noteLongerThan255CharactersIsReplaced_data()
{
    QTest::addColumn<QString>("table");

    QTest::newRow("key") << "Keyed";
    QTest::newRow("no key") << "Plain";
}

// Jet compares a Memo by its first 255 characters or not at all, so a long note that still
// held its original value could be missed. Here the note's end changes after it is read, as
// Jet would not see: the note plays no part in finding the row, and the new note is stored.
void TestOdbc::noteLongerThan255CharactersIsReplaced()
{
    QFETCH(QString, table);
    const QString sentence = QStringLiteral("Isolated from soil and water in tropical regions; ");
    // The sentence is 50 characters long, so the original note is 300 characters; both notes pass
    // 255, as the check below requires.
    const QString original = sentence.repeated(6);
    const QString note = QStringLiteral("Called \"B. pseudomallei\" in O'Brien's key. ") + sentence.repeated(8);
    QVERIFY(original.size() > 255 && note.size() > 255);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SharedRows));
    // The original has no apostrophe, so it goes straight into the single-quoted literal; the new
    // note, which has one, goes through SetField.
    DataFixture::execute(path, QStringLiteral("UPDATE %1 SET Note = '%2' WHERE ID = 1;").arg(table, original));
    auto file = openWith(Engine::Odbc, path);
    auto row = file->OpenQuery(QStringLiteral("Select * from %1 where ID = 1").arg(table));
    QCOMPARE(row->Field(QStringLiteral("Note")).toString(), original);
    // Adds "more" after the read, so the stored note differs from the read one only past its 255th
    // character.
    DataFixture::execute(path, QStringLiteral("UPDATE %1 SET Note = Note || 'more' WHERE ID = 1;").arg(table));
    row->SetField(QStringLiteral("Note"), note);
    QCOMPARE(failureNumber([&] { row->Update(); }), 0);
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT Note FROM %1 WHERE ID = 1").arg(table)).toString(), note);
    // Only row 1 holds a note of that length, so the new note was stored once.
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT count(*) FROM %1 WHERE length(Note) = %2")
                                          .arg(table).arg(note.size())).toInt(),
             1);
}

void TestOdbc::transactionStoresOrUndoesTogether_data()
{
    QTest::addColumn<bool>("throughOdbc");
    QTest::addColumn<bool>("commit");
    QTest::newRow("native, committed") << false << true;
    QTest::newRow("native, rolled back") << false << false;
    QTest::newRow("ODBC, committed") << true << true;
    QTest::newRow("ODBC, rolled back") << true << false;
}

void TestOdbc::transactionStoresOrUndoesTogether()
{
    QFETCH(bool, throughOdbc);
    QFETCH(bool, commit);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SharedRows));
    const Dump before = DataFixture::dump(path);
    auto file = openWith(throughOdbc ? Engine::Odbc : Engine::Native, path);
    // Each call opens its own recordset on one row, sets Name to "ours" and returns the write's
    // failure number, 0 when it succeeds.
    const auto rename = [&](const QString &table, int id) {
        auto row = file->OpenQuery(QStringLiteral("Select * from %1 where ID = %2").arg(table).arg(id));
        row->SetField(QStringLiteral("Name"), QStringLiteral("ours"));
        return failureNumber([&] { row->Update(); });
    };

    file->BeginTrans();
    QCOMPARE(rename(QStringLiteral("Keyed"), 1), 0);
    if (commit) {
        QCOMPARE(rename(QStringLiteral("Keyed"), 2), 0);
        file->CommitTrans();
    } else {
        // Two rows alike: the write finds two rows and fails; the rollback undoes it with the rest.
        QCOMPARE(rename(QStringLiteral("Plain"), 3), ErrNo::RowNotLocated);
        file->Rollback();
    }
    // After either commit or rollback, the file must report no open transaction.
    QVERIFY(!file->InTransaction());
    // Closed before the dumps, so the checks read the file as stored.
    file->CloseDataFile();
    const Dump after = DataFixture::dump(path);
    // Plain is unchanged in both cases: its only attempted write failed.
    QCOMPARE(after.value(QStringLiteral("Plain")), before.value(QStringLiteral("Plain")));
    // Commit keeps both renamed rows; rollback must also undo Keyed row 1, which had been written
    // inside the transaction.
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT group_concat(Name, '|') FROM Keyed")).toString(),
             commit ? QStringLiteral("ours|ours") : QStringLiteral("one|two"));
}

void TestOdbc::copyIsTheFileAsItIs_data()
{
    QTest::addColumn<bool>("throughOdbc");
    // The row names say how each engine makes the copy; the test only checks that the copy's
    // tables match the file's tables.
    QTest::newRow("native: copied by the engine") << false;
    QTest::newRow("ODBC: copied as a file") << true;
}

void TestOdbc::copyIsTheFileAsItIs()
{
    QFETCH(bool, throughOdbc);
    DataFixture fixture;
    const QString path = fixture.create(QString::fromUtf8(SharedRows));
    const QString copy = QDir(fixture.folder()).filePath(QStringLiteral("copy.mdb"));
    auto file = openWith(throughOdbc ? Engine::Odbc : Engine::Native, path);

    // The copy is made while the file is open, and the file must stay open and readable
    // afterwards.
    file->CopyTo(copy);
    QCOMPARE(DataFixture::dump(copy), DataFixture::dump(path));
    QVERIFY(file->IsOpen());
    QVERIFY(!file->OpenQuery(QStringLiteral("Select * from Keyed where ID = 1"))->Eof());
    // No file with the .partial suffix is left beside the copy.
    QVERIFY(!QFileInfo::exists(copy + QStringLiteral(".partial")));

    // An existing file is never replaced.
    const Dump first = DataFixture::dump(copy);
    // Empties Keyed first, so an overwritten copy would show up as a changed dump.
    DataFixture::execute(path, QStringLiteral("DELETE FROM Keyed;"));
    // Copying onto an existing path must fail with PathFileAccess and leave that file as it was.
    QCOMPARE(failureNumber([&] { file->CopyTo(copy); }), ErrNo::PathFileAccess);
    QCOMPARE(DataFixture::dump(copy), first);
}

// Builds main with a QCoreApplication and no GUI, then runs every private slot in declaration
// order.
QTEST_GUILESS_MAIN(TestOdbc)
#include "tst_odbc.moc"
