#pragma once

#include <string>
#include <vector>

// LongText: a long text (an Access Memo), which the engine compares only partly or not at all,
// so it never helps to find a row again. Known through ODBC only; SQLite compares texts whole.
enum class ColumnKind { Other, Numeric, Date, LongText };

// A table's name and columns as the data file spells them, in the table's own order.
// Names are looked up without regard to letter case, as the compendium's files match them.
struct TableSchema {
    std::string name;
    std::vector<std::string> columns;
    std::vector<ColumnKind> kinds;
    std::vector<int> keyColumns; // the primary key; empty without one
    bool everyColumnFinds = false; // besides the key, every column's value finds the row again (SQLite, which compares them exactly)
    bool datesAsText = false;    // the engine has no date type of its own

    // -1 when the table has no such column.
    int IndexOf(const std::string &column) const;
    bool IsKeyColumn(int column) const;
};

// The kind of a column from its declared type ("DATETIME", "INTEGER", "TEXT", ...).
ColumnKind KindOfDeclaredType(const std::string &declared);
