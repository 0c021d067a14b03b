#pragma once

#include "foundation/RunError.h"

#include <string>

// What kind of failure an engine met, as far as the program acts on it.
enum class FailureKind {
    Locked,        // another program holds the file
    ReadOnly,      // the file or its folder cannot be written
    Damaged,       // the file is not an intact database
    DriverMissing, // no driver reached the file (ODBC only)
    Other,
};

// The engine's own code for a failure: SQLite's extended result code, or ODBC's SQLSTATE
// and native error of its first diagnostic record.
struct EngineCode {
    int sqliteCode = 0;
    std::string sqlState;
    int nativeError = 0;
};

// A failure of the database engine. Its kind and program number follow from the engine's
// code alone (EngineError.cpp is the one place that maps them); the description is the
// engine's own message.
class EngineError : public RunError {
public:
    static EngineError FromSqlite(int extendedCode, const std::string &message);
    static EngineError FromOdbc(const std::string &sqlState, int nativeError, const std::string &message);

    FailureKind Kind() const { return kind_; }
    const EngineCode &Code() const { return code_; }

private:
    EngineError(FailureKind kind, EngineCode code, const std::string &message);

    FailureKind kind_;
    EngineCode code_;
};

// The program's number for a failure of that kind.
std::int32_t ErrorNumberOf(FailureKind kind);

// A data file that another program holds when the patch opens or checks it, said plainly:
// the compendium is open. The engine's own message goes in brackets.
RunError DataFileInUse(const std::string &engineMessage);
