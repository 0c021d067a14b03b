#include "datafile/SqlSupport.h"

#include <limits>

RunError engineFailure(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return RunError(ErrNo::EngineFailure, text);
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
