#include "datafile/TableSchema.h"

#include "foundation/RunError.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

ColumnKind kindOfDeclaredType(const QString &declared)
{
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME")))
        return ColumnKind::Date;
    static const char *const numeric[] = {"INT", "REAL", "FLOA", "DOUB", "NUMERIC", "DEC",
                                          "BYTE", "CURRENCY", "MONEY", "BIT"};
    for (const char *word : numeric) {
        if (type.contains(QLatin1String(word)))
            return ColumnKind::Numeric;
    }
    return ColumnKind::Other;
}

// The ODBC types of long texts, SQL_LONGVARCHAR and SQL_WLONGVARCHAR, which Qt's ODBC driver
// reports as the field's type id.
constexpr int OdbcLongText = -1;
constexpr int OdbcWideLongText = -10;

ColumnKind kindOfOdbcField(const QSqlField &field)
{
    if (field.typeID() == OdbcLongText || field.typeID() == OdbcWideLongText)
        return ColumnKind::LongText;
    switch (field.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return ColumnKind::Date;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return ColumnKind::Numeric;
    default:
        return ColumnKind::Other;
    }
}

} // namespace

int TableSchema::indexOf(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TableSchema TableSchema::read(const QSqlDatabase &db, const QString &table)
{
    TableSchema schema;
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString &candidate : tables) {
        if (candidate.compare(table, Qt::CaseInsensitive) == 0) {
            schema.name = candidate;
            break;
        }
    }
    if (schema.name.isEmpty())
        throw RunError(ErrNo::NoSuchTable,
                       QStringLiteral("The data file has no table or query named '%1'.").arg(table));

    if (db.driverName() == QLatin1String("QSQLITE")) {
        // SQLite keeps the declared type, which tells date columns from text ones.
        schema.datesAsText = true;
        QSqlQuery info(db);
        info.exec(QStringLiteral("PRAGMA table_info(%1)")
                      .arg(db.driver()->escapeIdentifier(schema.name, QSqlDriver::TableName)));
        while (info.next()) {
            schema.columns.append(info.value(1).toString());
            schema.kinds.append(kindOfDeclaredType(info.value(2).toString()));
        }
    } else {
        const QSqlRecord record = db.record(schema.name);
        for (int i = 0; i < record.count(); ++i) {
            schema.columns.append(record.fieldName(i));
            schema.kinds.append(kindOfOdbcField(record.field(i)));
        }
        // Only these engines find a row again by its key; SQLite rows are found by all values.
        const QSqlIndex key = db.primaryIndex(schema.name);
        for (int i = 0; i < key.count(); ++i) {
            const int column = schema.indexOf(key.fieldName(i));
            if (column < 0) {
                // A key that names columns the table does not show cannot find a row.
                schema.keyColumns.clear();
                break;
            }
            schema.keyColumns.append(column);
        }
    }
    return schema;
}
