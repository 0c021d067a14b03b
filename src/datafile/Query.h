#pragma once

#include "foundation/Value.h"

#include <string>

// One SELECT of the program's, kept as data: every row of a table, or the rows whose column
// holds a value. The data file binds the value; it is never spliced into a statement.
struct Query {
    std::string table;
    std::string column; // empty for every row
    Value value;

    // The SELECT text the query stands for, as logs and reports show it: "Select * from T",
    // "Select * from T where ID = 62", "Select * from T where TAXA = \"name\"".
    std::string Text() const;
};
