#pragma once

#include "foundation/RunError.h"

#include <string>

// What kind of failure an engine met, as far as the program acts on it.
enum class FailureKind {
    Locked,        // another program holds the file
    ReadOnly,      // the file or its folder cannot be written
    Damaged,       // the file is not an intact database
    DriverMissing, // no driver reached the file (ODBC only)
    DiskError,     // the disk would not read or write (an I/O error), not the file's fault
    DiskFull,      // no space left on the disk
    PathTooLong,   // the path is longer than the engine or the system takes
    Other,
};

// The engine's own code for a failure: SQLite's extended result code, or ODBC's SQLSTATE
// and native error of its first diagnostic record.
struct EngineCode {
    int sqliteCode = 0;
    std::string sqlState;
    int nativeError = 0;
    int systemError = 0; // the system's errno behind it, where the engine knows one
};

// A failure of the database engine. Its kind and program number follow from the engine's
// code alone (EngineError.cpp is the one place that maps them); the description is the
// engine's own message.
class EngineError : public RunError {
public:
    static EngineError FromSqlite(int extendedCode, const std::string &message, int systemError = 0);
    // A failure of the system itself (a file copy), from its errno (a portable one, as
    // std::error_code::default_error_condition gives it).
    static EngineError FromSystem(int systemError, const std::string &message);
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

// The same failure told in words that say what it means for the data file, by its number:
// in use, read-only, an I/O error, a full disk, a path too long. Others are returned as they are.
RunError ExplainedForDataFile(const RunError &failure);

// A data file that another program holds when the patch opens or checks it, said plainly:
// the compendium is open. The engine's own message goes in brackets.
RunError DataFileInUse(const std::string &engineMessage);
