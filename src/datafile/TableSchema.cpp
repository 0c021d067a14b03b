/*
 * Finds a column's position by name regardless of letter case (-1 when absent), tells key
 * positions, and gives a column's stated type, all zero outside types; it also sorts a declared
 * SQL type into Date, Numeric or Other by the words it contains.
 */
#include "datafile/TableSchema.h"

#include "foundation/Text.h"

#include <algorithm>

int TableSchema::IndexOf(const std::string &column) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (EqualsIgnoringCase(columns[i], column))
            return static_cast<int>(i);
    }
    return -1;
}

bool TableSchema::IsKeyColumn(int column) const
{
    return std::find(keyColumns.begin(), keyColumns.end(), column) != keyColumns.end();
}

ColumnType TableSchema::TypeOf(int column) const
{
    return column >= 0 && static_cast<std::size_t>(column) < types.size() ? types[static_cast<std::size_t>(column)]
                                                                           : ColumnType{};
}

ColumnKind KindOfDeclaredType(const std::string &declared)
{
    // Matching is by part after upper-casing, so "bigint" is Numeric through "INT", and the date
    // words are checked before any numeric one.
    const std::string type = UpperCase(declared);
    if (type.find("DATE") != std::string::npos || type.find("TIME") != std::string::npos)
        return ColumnKind::Date;
    static const char *const numeric[] = {"INT", "REAL", "FLOA", "DOUB", "NUMERIC", "DEC",
                                          "BYTE", "CURRENCY", "MONEY", "BIT"};
    for (const char *word : numeric) {
        if (type.find(word) != std::string::npos)
            return ColumnKind::Numeric;
    }
    return ColumnKind::Other;
}
