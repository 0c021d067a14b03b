/*
 * Parses the program's SELECT forms into a table, an optional filter column and a filter value.
 * Any other text throws a syntax error, and an integer that ParseInteger rejects throws an
 * overflow.
 */
#include "datafile/SelectStatement.h"

#include "foundation/RunError.h"
#include "foundation/Text.h"

#include <regex>

SelectStatement SelectStatement::Parse(const std::string &sql)
{
    // [\s\S]: any character, line breaks included, so a quoted name may hold one.
    static const std::regex form(R"re(select \* from (\S+?)(?: where (\w+) *= *(?:(-?\d+)|"([\s\S]*)"|'([\s\S]*)'))?)re",
                                 std::regex::ECMAScript | std::regex::icase);
    std::smatch match;
    // The whole text must match, with letter case ignored: "Select * from T where ID = 62" gives
    // table T, column ID and the integer 62.
    if (!std::regex_match(sql, match, form))
        throw RunError(ErrNo::SyntaxError, "Statement not supported by the data file: " + sql);

    SelectStatement statement;
    statement.table = match.str(1);
    statement.filterColumn = match.str(2);
    if (match[3].matched) {
        long long number = 0;
        if (!ParseInteger(match.str(3), number))
            throw RunError(ErrNo::Overflow, "Overflow");
        statement.filterValue = Value(number);
    } else if (match[4].matched) {
        statement.filterValue = Value(match.str(4));
    } else if (match[5].matched) {
        statement.filterValue = Value(match.str(5));
    }
    return statement;
}
