#pragma once

#include "foundation/RunError.h"

#include <string>

// A table the program names that the data file does not have, whatever its engine.
inline RunError NoSuchTable(const std::string &table)
{
    return RunError(ErrNo::NoSuchTable, "The data file has no table or query named '" + table + "'.");
}
