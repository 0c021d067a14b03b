// The one place where the engines' own codes become the program's kinds and numbers.
#include "datafile/EngineError.h"

namespace {

// SQLite's primary result codes; an extended code keeps its primary one in the low byte.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

// Jet's numbers, as the Access driver gives them for native errors; below them, the SQLite
// ODBC driver gives SQLite's own result code.
constexpr int JetCodesFrom = 3000;
constexpr int JetReadOnly = 3027;
constexpr int JetDamaged = 3049;
constexpr int JetCurrentlyLocked = 3218;
constexpr int JetLockedByUser = 3260;
constexpr int JetCouldNotLockTable = 3262;

FailureKind KindOfSqliteCode(int code)
{
    switch (code & 0xff) {
    case SqliteBusy:
    case SqliteLocked:
        return FailureKind::Locked;
    case SqliteReadOnly:
        return FailureKind::ReadOnly;
    case SqliteCorrupt:
    case SqliteNotADatabase:
        return FailureKind::Damaged;
    default:
        return FailureKind::Other;
    }
}

FailureKind KindOfOdbcCode(const std::string &sqlState, int nativeError)
{
    // IM002: no such driver; IM003: the driver manager could not load it.
    if (sqlState == "IM002" || sqlState == "IM003")
        return FailureKind::DriverMissing;
    // A timeout while waiting for a lock, in the SQLSTATEs of ODBC 3 and 2.
    if (sqlState == "HYT00" || sqlState == "S1T00")
        return FailureKind::Locked;
    if (nativeError > 0 && nativeError < JetCodesFrom)
        return KindOfSqliteCode(nativeError);
    switch (nativeError) {
    case JetCurrentlyLocked:
    case JetLockedByUser:
    case JetCouldNotLockTable:
        return FailureKind::Locked;
    case JetReadOnly:
        return FailureKind::ReadOnly;
    case JetDamaged:
        return FailureKind::Damaged;
    default:
        return FailureKind::Other;
    }
}

} // namespace

EngineError::EngineError(FailureKind kind, EngineCode code, const std::string &message)
    : RunError(ErrorNumberOf(kind), message), kind_(kind), code_(std::move(code))
{
}

EngineError EngineError::FromSqlite(int extendedCode, const std::string &message)
{
    EngineCode code;
    code.sqliteCode = extendedCode;
    return EngineError(KindOfSqliteCode(extendedCode), code, message);
}

EngineError EngineError::FromOdbc(const std::string &sqlState, int nativeError, const std::string &message)
{
    EngineCode code;
    code.sqlState = sqlState;
    code.nativeError = nativeError;
    return EngineError(KindOfOdbcCode(sqlState, nativeError), code, message);
}

std::int32_t ErrorNumberOf(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Locked:
        return ErrNo::Locked;
    case FailureKind::ReadOnly:
        return ErrNo::ReadOnly;
    case FailureKind::Damaged:
        return ErrNo::DataFileDamaged;
    case FailureKind::DriverMissing:
    case FailureKind::Other:
        break;
    }
    return ErrNo::EngineFailure;
}

RunError DataFileInUse(const std::string &engineMessage)
{
    return RunError(ErrNo::FileInUse, "The data file is in use by another program; close the compendium and try "
                                      "again (" + engineMessage + ").");
}
