// The one place where the engines' own codes become the program's kinds and numbers.
#include "datafile/EngineError.h"

#include <cerrno>
#include <system_error>

namespace {

// SQLite's primary result codes; an extended code keeps its primary one in the low byte.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;
constexpr int SqliteIoError = 10;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteCantOpenFullPath = SqliteCantOpen | (3 << 8);

// Jet's numbers, as the Access driver gives them for native errors; below them, the SQLite
// ODBC driver gives SQLite's own result code.
constexpr int JetCodesFrom = 3000;
constexpr int JetReadOnly = 3027;
constexpr int JetDamaged = 3049;
constexpr int JetCurrentlyLocked = 3218;
constexpr int JetLockedByUser = 3260;
constexpr int JetCouldNotLockTable = 3262;
// The Access driver's own number for a file it cannot open because another program holds it
// whole (or because this user may not read it).
constexpr int AccessFileHeldWhole = -1032;

FailureKind KindOfSystemError(int systemError)
{
    switch (systemError) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FailureKind::DiskFull;
    case EIO:
        return FailureKind::DiskError;
    case ENAMETOOLONG:
        return FailureKind::PathTooLong;
    case EACCES:
    case EPERM:
    case EROFS:
        return FailureKind::ReadOnly;
    default:
        return FailureKind::Other;
    }
}

FailureKind KindOfSqliteCode(int code, int systemError = 0)
{
    // What the system said decides where it says more than the engine's code.
    const FailureKind system = KindOfSystemError(systemError);
    if (system == FailureKind::DiskFull || system == FailureKind::PathTooLong)
        return system;
    if (code == SqliteCantOpenFullPath)
        return FailureKind::PathTooLong;
    switch (code & 0xff) {
    case SqliteIoError:
        return FailureKind::DiskError;
    case SqliteFull:
        return FailureKind::DiskFull;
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
    case AccessFileHeldWhole:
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

EngineError EngineError::FromSqlite(int extendedCode, const std::string &message, int systemError)
{
    EngineCode code;
    code.sqliteCode = extendedCode;
    code.systemError = systemError;
    // The engine gives the system's own number (errno, or GetLastError on Windows).
    const int portable = systemError ? std::system_category().default_error_condition(systemError).value() : 0;
    return EngineError(KindOfSqliteCode(extendedCode, portable), code, message);
}

EngineError EngineError::FromSystem(int systemError, const std::string &message)
{
    EngineCode code;
    code.systemError = systemError;
    return EngineError(KindOfSystemError(systemError), code, message);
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
    case FailureKind::DiskError:
        return ErrNo::DiskError;
    case FailureKind::DiskFull:
        return ErrNo::DiskFull;
    case FailureKind::PathTooLong:
        return ErrNo::InvalidPath;
    case FailureKind::DriverMissing:
    case FailureKind::Other:
        break;
    }
    return ErrNo::EngineFailure;
}

RunError ExplainedForDataFile(const RunError &failure)
{
    const std::string why = " (" + failure.Description() + ").";
    switch (failure.Number()) {
    case ErrNo::Locked:
        return DataFileInUse(failure.Description());
    case ErrNo::ReadOnly:
        return RunError(failure.Number(), "The data file or its folder cannot be written" + why);
    case ErrNo::DiskError:
        return RunError(failure.Number(), "The disk could not read or write the data file; the file itself may be sound" + why);
    case ErrNo::DiskFull:
        return RunError(failure.Number(), "The disk is full" + why);
    case ErrNo::InvalidPath:
        return RunError(failure.Number(), "The data file's path is too long" + why);
    default:
        return failure;
    }
}

RunError DataFileInUse(const std::string &engineMessage)
{
    return RunError(ErrNo::FileInUse, "The data file is in use by another program; close the compendium and try "
                                      "again (" + engineMessage + ").");
}
