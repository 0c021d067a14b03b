#include "datafile/SqlSupport.h"

RunError engineFailure(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return RunError(ErrNo::EngineFailure, text);
}

QSqlDatabase openDatabase(const QString &connectionName, const RunError &whenClosed)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen())
        throw whenClosed;
    return db;
}

bool execBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values) {
        // Drivers bind only their own integer widths; a 16-bit value goes over as an int.
        const int type = value.metaType().id();
        const bool narrow = type == QMetaType::Short || type == QMetaType::UShort;
        query.addBindValue(narrow ? QVariant(value.toInt()) : value);
    }
    return query.exec();
}
