#pragma once

#include <cstdint>
#include <exception>
#include <string>

// A run-time failure with the number and description that the error report shows.
// Numbers follow the platform's components where they have one for the same failure.
class RunError : public std::exception {
public:
    RunError(std::int32_t number, std::string description);

    std::int32_t Number() const { return number_; }
    const std::string &Description() const { return description_; }
    const char *what() const noexcept override { return what_.c_str(); }

private:
    std::int32_t number_;
    std::string description_;
    std::string what_;
};

namespace ErrNo {
inline constexpr std::int32_t Overflow = 6;
inline constexpr std::int32_t TypeMismatch = 13;
inline constexpr std::int32_t ObjectNotSet = 91;
inline constexpr std::int32_t InvalidUseOfNull = 94;
inline constexpr std::int32_t NoCurrentRecord = 3021;
inline constexpr std::int32_t ItemNotFound = 3265;
inline constexpr std::int32_t DataTypeConversion = 3421;
inline constexpr std::int32_t ObjectClosed = 3704;
inline constexpr std::int32_t FileNotFound = 53;
inline constexpr std::int32_t PathFileAccess = 75;   // "Path/File access error"
inline constexpr std::int32_t InvalidPropertyValue = 380;
// The data file as a whole, in the database engine's numbers for the same conditions.
inline constexpr std::int32_t ReadOnly = 3027;        // "Cannot update. Database or object is read-only."
inline constexpr std::int32_t FileInUse = 3045;       // "Could not use file; file already in use."
inline constexpr std::int32_t DataFileDamaged = 3049; // "...the file may be corrupt."
inline constexpr std::int32_t Locked = 3218;          // "Could not update; currently locked."
inline constexpr std::int32_t LockedByUser = 3260;    // "Could not update; currently locked by user ..."
inline constexpr std::int32_t DiskError = 3043;       // "Disk or network error."
inline constexpr std::int32_t DiskFull = 3026;        // "Not enough space on disk."
inline constexpr std::int32_t InvalidPath = 3044;     // "... isn't a valid path."
// The data-access layer's own codes, shown as negative numbers like HRESULTs.
inline constexpr std::int32_t EngineFailure = std::int32_t(0x80004005u);   // E_FAIL, with the engine's message
inline constexpr std::int32_t SyntaxError = std::int32_t(0x80040E14u);     // statement not understood
inline constexpr std::int32_t NoValueGiven = std::int32_t(0x80040E10u);    // unknown column in a filter
inline constexpr std::int32_t NoSuchTable = std::int32_t(0x80040E37u);     // table or query not found
inline constexpr std::int32_t RowNotLocated = std::int32_t(0x80040E38u);   // row changed or gone since read
} // namespace ErrNo

// A control was handed a value it cannot take.
RunError InvalidPropertyValue();
