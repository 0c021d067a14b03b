// What keeps the data file's writes whole: transactions, the checks before the first write,
// and the copy made before it.
#include "datafile/DataFile.h"

#include "datafile/SqlSupport.h"
#include "foundation/RunError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// The same failure, told in words that say what it means for the data file.
RunError explained(const RunError &failure)
{
    if (failure.number() == ErrNo::Locked)
        return RunError(failure.number(),
                        QStringLiteral("The data file is locked by another program (") + failure.description()
                            + QStringLiteral(")."));
    if (failure.number() == ErrNo::ReadOnly)
        return RunError(failure.number(),
                        QStringLiteral("The data file or its folder cannot be written (") + failure.description()
                            + QStringLiteral(")."));
    return failure;
}

} // namespace

bool DataFile::isSQLite() const
{
    return openDatabase(connection_->name).driverName() == QLatin1String("QSQLITE");
}

void DataFile::execute(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(openDatabase(connection_->name));
    if (!execBound(query, sql, values))
        throw engineFailure(query.lastError());
}

void DataFile::BeginTrans()
{
    if (isSQLite()) {
        // IMMEDIATE: the write lock now, not at the first write, so a held file shows here.
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        QSqlDatabase db = openDatabase(connection_->name);
        if (!db.transaction())
            throw engineFailure(db.lastError());
    }
    connection_->inTransaction = true;
    connection_->changedRowsAtBegin = connection_->changedRows;
}

void DataFile::CommitTrans()
{
    QSqlDatabase db = openDatabase(connection_->name);
    if (!db.commit())
        throw engineFailure(db.lastError());
    connection_->inTransaction = false;
}

void DataFile::Rollback()
{
    if (connection_->inTransaction && QSqlDatabase::contains(connection_->name)) {
        QSqlDatabase db = QSqlDatabase::database(connection_->name, false);
        if (db.isOpen())
            db.rollback();
        connection_->changedRows = connection_->changedRowsAtBegin;
    }
    connection_->inTransaction = false;
}

void DataFile::CheckIntact()
{
    // Access files have no such check through ODBC.
    if (!isSQLite())
        return;
    QSqlQuery query(openDatabase(connection_->name));
    QStringList findings;
    const bool ran = query.exec(QStringLiteral("PRAGMA quick_check"));
    while (ran && query.next())
        findings.append(query.value(0).toString());
    if (!ran || query.lastError().isValid()) {
        const RunError failure = engineFailure(query.lastError());
        if (failure.number() == ErrNo::Locked)
            throw explained(failure);
        findings.prepend(failure.description());
    }
    if (findings == QStringList{QStringLiteral("ok")})
        return;
    throw RunError(ErrNo::DataFileDamaged,
                   QStringLiteral("The data file is damaged (") + findings.value(0) + QStringLiteral(")."));
}

void DataFile::CheckWritable()
{
    try {
        BeginTrans();
        if (isSQLite()) {
            // Rewriting the header's user version with its own value is a write that needs
            // the journal beside the file; the rollback takes it back.
            QSqlQuery query(openDatabase(connection_->name));
            if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
                throw engineFailure(query.lastError());
            execute(QStringLiteral("PRAGMA user_version = %1").arg(query.value(0).toLongLong()));
        }
    } catch (const RunError &failure) {
        Rollback();
        throw explained(failure);
    }
    Rollback();
}

void DataFile::CopyTo(const QString &path)
{
    const QString partial = path + QStringLiteral(".partial");
    const auto failed = [&](const QString &reason) {
        QFile::remove(partial);
        return RunError(ErrNo::PathFileAccess,
                        QStringLiteral("The backup copy %1 could not be made (%2).").arg(path, reason));
    };
    if (QFileInfo::exists(path))
        throw failed(QStringLiteral("a file of that name exists"));
    // A copy stopped before its end leaves only this name behind.
    QFile::remove(partial);
    if (isSQLite()) {
        try {
            execute(QStringLiteral("VACUUM INTO ?"), {partial});
        } catch (const RunError &failure) {
            throw failed(failure.description());
        }
    } else {
        // An Access file is copied whole while no connection of this program holds it.
        const QString original = openPath_;
        CloseDataFile();
        QFile source(original);
        const bool copied = source.copy(partial);
        OpenDataFile();
        if (!copied)
            throw failed(source.errorString());
        if (!IsOpen())
            throw failed(QStringLiteral("the data file did not open again: ") + openFailure_);
    }
    QFile copy(partial);
    if (!copy.rename(path))
        throw failed(copy.errorString());
}
