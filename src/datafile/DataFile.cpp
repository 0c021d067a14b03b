#include "datafile/DataFile.h"

#include "datafile/SelectStatement.h"
#include "datafile/SqlSupport.h"
#include "foundation/RunError.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

namespace {

// How long a write waits for a file that another program has locked.
constexpr int BusyTimeoutMs = 5000;

const QString OdbcDriver = QStringLiteral("QODBC");

} // namespace

DataFile::DataFile()
    : connection_(std::make_shared<Connection>(
          Connection{QStringLiteral("ORVAData-") + QUuid::createUuid().toString(QUuid::WithoutBraces)}))
{
    odbcEngines_.insert(DataFileFormat::JetOrAce, OdbcEngine::microsoftAccess());
}

DataFile::~DataFile()
{
    CloseDataFile();
}

void DataFile::OpenDataFile()
{
    CloseDataFile();
    openFailure_.clear();

    const QFileInfo info(dataPath_);
    if (dataPath_.isEmpty() || !info.exists()) {
        openFailure_ = QStringLiteral("no such file");
        return;
    }
    if (!info.isFile() || !info.isReadable()) {
        openFailure_ = QStringLiteral("not a readable file");
        return;
    }
    const DataFileFormat format = detectDataFileFormat(dataPath_);
    if (format == DataFileFormat::Unknown) {
        openFailure_ = QStringLiteral("not a data file of a known format");
        return;
    }
    const auto odbc = odbcEngines_.constFind(format);
    const bool opened = odbc != odbcEngines_.cend() ? openOdbc(format, *odbc) : openSQLite();
    if (opened)
        openPath_ = dataPath_;
}

void DataFile::setOdbcEngine(DataFileFormat format, OdbcEngine engine)
{
    odbcEngines_.insert(format, std::move(engine));
}

bool DataFile::openSQLite()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_->name);
    // mode=rw: open an existing file for writing, never create one.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(dataPath_).absoluteFilePath());
    uri.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    bool ok = db.open();
    if (ok) {
        // A damaged file opens without complaint and fails at its first statement.
        QSqlQuery probe(db);
        ok = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next();
        if (!ok)
            openFailure_ = probe.lastError().text();
    } else {
        openFailure_ = db.lastError().text();
    }
    if (!ok) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_->name);
    }
    return ok;
}

bool DataFile::openOdbc(DataFileFormat format, const OdbcEngine &engine)
{
    const QString recognised = dataFileFormatName(format) + QStringLiteral(" recognised, but ");
    if (!QSqlDatabase::isDriverAvailable(OdbcDriver)) {
        openFailure_ = recognised + QStringLiteral("Qt's ODBC driver (QODBC) is not available");
        return false;
    }
    const QString path = QDir::toNativeSeparators(QFileInfo(dataPath_).absoluteFilePath());
    bool ok = false;
    bool driverMissing = true;
    QSqlError failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(OdbcDriver, connection_->name);
        // The first driver that the driver manager knows is the one that answers.
        for (const QString &driver : engine.drivers) {
            db.setDatabaseName(engine.connectionString(driver, path));
            ok = db.open();
            if (ok)
                break;
            failure = db.lastError();
            driverMissing = OdbcEngine::isDriverMissing(failure);
            if (!driverMissing)
                break;
        }
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(connection_->name);
        openFailure_ = driverMissing
            ? recognised + QStringLiteral("no ") + engine.title + QStringLiteral(" is installed")
            : recognised + QStringLiteral("the ") + engine.title + QStringLiteral(" did not open it: ")
                + (failure.databaseText().isEmpty() ? failure.text() : failure.databaseText());
        return false;
    }
    return true;
}

bool DataFile::IsOpen() const
{
    return !openPath_.isEmpty() && openPath_ == dataPath_;
}

std::unique_ptr<Recordset> DataFile::OpenQuery(const QString &sql)
{
    if (openPath_.isEmpty())
        throw objectClosed();
    const SelectStatement statement = SelectStatement::parse(sql);
    QSqlDatabase db = openDatabase(connection_->name);
    const TableSchema schema = TableSchema::read(db, statement.table);
    QSqlDriver *driver = db.driver();

    QString text = QStringLiteral("SELECT * FROM ") + driver->escapeIdentifier(schema.name, QSqlDriver::TableName);
    QVariantList values;
    if (!statement.filterColumn.isEmpty()) {
        const int column = schema.indexOf(statement.filterColumn);
        if (column < 0)
            throw RunError(ErrNo::NoValueGiven,
                           QStringLiteral("Table '%1' has no column named '%2'.")
                               .arg(schema.name, statement.filterColumn));
        text += QStringLiteral(" WHERE ")
            + driver->escapeIdentifier(schema.columns.at(column), QSqlDriver::FieldName) + QStringLiteral(" = ?");
        values.append(statement.filterValue);
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!execBound(query, text, values))
        throw engineFailure(query.lastError());
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(schema.columns.size());
        // An empty field reads as Null whatever the column's type and the engine.
        for (int i = 0; i < schema.columns.size(); ++i)
            row.append(query.isNull(i) ? QVariant() : query.value(i));
        rows.append(row);
    }
    if (query.lastError().isValid())
        throw engineFailure(query.lastError());
    return std::make_unique<Recordset>(connection_, schema, rows);
}

void DataFile::CloseDataFile()
{
    if (!QSqlDatabase::contains(connection_->name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_->name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_->name);
    openPath_.clear();
    connection_->inTransaction = false;
}
