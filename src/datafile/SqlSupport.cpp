#include "datafile/SqlSupport.h"

#include <QStringList>
#include <limits>

namespace {

// The engines' own numbers for a file someone else holds, and for one that cannot be written:
// SQLite's result codes (an extended code keeps the primary one in its low byte) and Jet's.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int JetCodesFrom = 3000;
constexpr int JetCurrentlyLocked = 3218;
constexpr int JetLockedByUser = 3260;
constexpr int JetCouldNotLockTable = 3262;
constexpr int JetReadOnly = 3027;

qint32 failureNumberOf(const QSqlError &error)
{
    // ODBC gives one native number per diagnostic record, joined with "; ".
    for (const QString &part : error.nativeErrorCode().split(QLatin1Char(';'))) {
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        if (!ok)
            continue;
        const int primary = code < JetCodesFrom ? (code & 0xff) : code;
        if (primary == SqliteBusy || primary == SqliteLocked || code == JetCurrentlyLocked
            || code == JetLockedByUser || code == JetCouldNotLockTable)
            return ErrNo::Locked;
        if (primary == SqliteReadOnly || code == JetReadOnly)
            return ErrNo::ReadOnly;
    }
    return ErrNo::EngineFailure;
}

} // namespace

RunError engineFailure(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return RunError(failureNumberOf(error), text);
}

RunError objectClosed()
{
    return RunError(ErrNo::ObjectClosed,
                    QStringLiteral("Operation is not allowed when the object is closed."));
}

QSqlDatabase openDatabase(const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen())
        throw objectClosed();
    return db;
}

namespace {

// Drivers bind only their own integer widths, so a 16-bit value goes over as an int; and the
// Access ODBC driver takes no 64-bit parameters, so a number that fits goes over as an int too.
QVariant boundForm(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toInt();
    case QMetaType::LongLong: {
        const qlonglong number = value.toLongLong();
        const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
        return fits ? QVariant(int(number)) : value;
    }
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        return number <= qulonglong(std::numeric_limits<int>::max()) ? QVariant(int(number)) : value;
    }
    default:
        return value;
    }
}

} // namespace

bool execBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(boundForm(value));
    return query.exec();
}
