#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// LongText: a long text (an Access Memo), which the engine compares only partly or not at all,
// so it never helps to find a row again. Known through ODBC only; SQLite compares texts whole.
enum class ColumnKind { Other, Numeric, Date, LongText };

// A table's name and columns as the data file spells them, in the table's own order.
// Names are looked up without regard to letter case, as the compendium's files match them.
struct TableSchema {
    QString name;
    QStringList columns;
    QList<ColumnKind> kinds;
    QList<int> keyColumns; // the primary key, through ODBC; empty without one, and always in SQLite
    bool datesAsText = false; // the engine has no date type of its own

    // -1 when the table has no such column.
    int indexOf(const QString &column) const;
    // Throws RunError when the file has no such table.
    static TableSchema read(const QSqlDatabase &db, const QString &table);
};
