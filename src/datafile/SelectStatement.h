#pragma once

#include "foundation/Value.h"

#include <string>

// One of the SELECT forms the program sends: "Select * from T", optionally followed by
// " where ID = n", " where TAXA = \"name\"" or " where panelcode='code'". The value is kept
// apart from the names so that it is bound, never spliced into the statement run.
struct SelectStatement {
    std::string table;
    std::string filterColumn; // empty without a where clause
    Value filterValue;

    // Throws RunError for any other text.
    static SelectStatement Parse(const std::string &sql);
};
