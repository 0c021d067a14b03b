#pragma once

#include "datafile/Engine.h"

#include <memory>
#include <string>

// Opens an existing SQLite file for reading and writing (or, readOnly, for reading only: no
// write lock, no journal) through SQLite's C API; never creates one. Throws EngineError when
// the file cannot be opened or is not a database (Damaged).
std::unique_ptr<Engine> OpenSqliteEngine(const std::string &path, bool readOnly = false);
