#pragma once

#include <cstddef>
#include <string>
#include <vector>

// LongText: a long text (an Access Memo), which the engine may compare only partly, so it
// helps to find a row again only where no key does. Known through ODBC only; SQLite compares
// texts whole.
enum class ColumnKind { Other, Numeric, Date, LongText };

// A column's type as an ODBC driver states it: the SQL type, the length of a text or the
// precision of a number, and the digits after the point. All 0 where the engine states none
// (SQLite's own), which binds each value by its own kind.
struct ColumnType {
    int sqlType = 0;
    std::size_t size = 0;
    int digits = 0;
};

// A table's name and columns as the data file spells them, in the table's own order.
// Names are looked up without regard to letter case, as the compendium's files match them.
struct TableSchema {
    std::string name;
    std::vector<std::string> columns;
    std::vector<ColumnKind> kinds;
    std::vector<int> keyColumns; // the primary key; empty without one
    bool everyColumnFinds = false; // besides the key, every column's value finds the row again (SQLite, which compares them exactly)
    bool datesAsText = false;    // the engine has no date type of its own
    std::vector<ColumnType> types; // empty where the engine states none

    // -1 when the table has no such column.
    int IndexOf(const std::string &column) const;
    bool IsKeyColumn(int column) const;
    // The column's type as the engine states it; none (all 0) where it states none.
    ColumnType TypeOf(int column) const;
};

// The kind of a column from its declared type ("DATETIME", "INTEGER", "TEXT", ...).
ColumnKind KindOfDeclaredType(const std::string &declared);
