#pragma once

#include "datafile/TableSchema.h"
#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

using Row = std::vector<Value>;

// A value for a statement's '?', with the type of the column it is stored in or compared
// with, so that a driver with types of its own takes it as that column's (none: by its kind).
struct Parameter {
    Value value;
    ColumnType type = {};
};

// One open database behind a data file: SQLite through its C API, or a driver through ODBC.
// Every operation throws EngineError (or RunError for what is not the engine's) on failure.
// Statements use '?' for values, which are always bound, never spliced into the text.
class Engine {
public:
    virtual ~Engine() = default;

    // The table of that name (any letter case) with its columns; RunError NoSuchTable when
    // the file has none.
    virtual TableSchema ReadSchema(const std::string &table) = 0;
    // Every row of the statement, each with the schema's columns in order; an empty field
    // reads as Null whatever the column's type.
    virtual std::vector<Row> Select(const std::string &sql, const std::vector<Parameter> &parameters,
                                    const TableSchema &schema) = 0;
    // Runs a statement that changes rows; the number of rows it changed.
    virtual std::int64_t Execute(const std::string &sql, const std::vector<Parameter> &parameters) = 0;
    // An identifier in the engine's quotes.
    virtual std::string QuoteIdentifier(const std::string &name) const = 0;

    // Begin takes the write lock at once where the engine can (SQLite: BEGIN IMMEDIATE),
    // waiting for it as a write does.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    // Never fails: a transaction the engine has already ended is simply forgotten.
    virtual void Rollback() noexcept = 0;

    // Throws RunError DataFileDamaged when the engine's quick integrity check fails; an
    // engine without such a check passes. Reads through a connection of its own, so it may
    // run on another thread beside CheckWritable and CopyTo.
    virtual void CheckIntact() = 0;
    // A write that is rolled back: throws when the file cannot be written now. Writes nothing.
    virtual void CheckWritable() = 0;
    // A consistent copy of the database at path (which must not exist), taken through the
    // engine so that a journal or write-ahead log beside the file counts, and flushed to disk.
    // The integrity check (as CheckIntact) of what is copied runs beside the copy: a damaged
    // file throws RunError DataFileDamaged, with the copy left for the caller to remove.
    virtual void CopyTo(const std::string &path) = 0;
    // From now until the engine closes, each stored transaction goes to a write-ahead log
    // beside the file, flushed once rather than four times through a rollback journal, and no
    // other program reaches the file; on closing, the file goes back to a rollback journal
    // unless keepWriteAheadLog. An engine without such a log, a file on a share and a file
    // another program is reading at this moment keep their journal as it is.
    virtual void WriteThroughLog(bool keepWriteAheadLog) { (void)keepWriteAheadLog; }
    // Every table of the file with its number of rows, by the names the file spells.
    virtual std::map<std::string, std::int64_t> TableRowCounts() = 0;
    // The names of the file's tables, as the file spells them, in name order; an engine that
    // cannot list them alone counts their rows too.
    virtual std::vector<std::string> TableNames()
    {
        std::vector<std::string> names;
        for (const auto &table : TableRowCounts())
            names.push_back(table.first);
        return names;
    }
    // The rows of the schema's table that this file holds and the file at otherPath does not
    // (with otherFirst, the reverse), at most limit of them, each with the schema's columns,
    // compared by the engine itself; none where the engine cannot reach a second file.
    virtual std::optional<std::vector<Row>> RowsNotIn(const std::string &otherPath, const TableSchema &schema,
                                                      bool otherFirst, std::size_t limit)
    {
        (void)otherPath, (void)schema, (void)otherFirst, (void)limit;
        return std::nullopt;
    }
};
