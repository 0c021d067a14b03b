#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A run-time failure with the number and description that the error report shows.
// Numbers follow the platform's components where they have one for the same failure.
class RunError : public std::exception {
public:
    RunError(qint32 number, QString description);

    qint32 number() const { return number_; }
    const QString &description() const { return description_; }
    const char *what() const noexcept override { return what_.constData(); }

private:
    qint32 number_;
    QString description_;
    QByteArray what_;
};

namespace ErrNo {
inline constexpr qint32 Overflow = 6;
inline constexpr qint32 TypeMismatch = 13;
inline constexpr qint32 ObjectNotSet = 91;
inline constexpr qint32 InvalidUseOfNull = 94;
inline constexpr qint32 NoCurrentRecord = 3021;
inline constexpr qint32 ItemNotFound = 3265;
inline constexpr qint32 DataTypeConversion = 3421;
inline constexpr qint32 ObjectClosed = 3704;
inline constexpr qint32 FileNotFound = 53;
inline constexpr qint32 PathFileAccess = 75;   // "Path/File access error"
inline constexpr qint32 InvalidPropertyValue = 380;
// The data file as a whole, in the database engine's numbers for the same conditions.
inline constexpr qint32 ReadOnly = 3027;        // "Cannot update. Database or object is read-only."
inline constexpr qint32 FileInUse = 3045;       // "Could not use file; file already in use."
inline constexpr qint32 DataFileDamaged = 3049; // "...the file may be corrupt."
inline constexpr qint32 Locked = 3218;          // "Could not update; currently locked."
// The data-access layer's own codes, shown as negative numbers like HRESULTs.
inline constexpr qint32 EngineFailure = qint32(0x80004005);   // E_FAIL, with the engine's message
inline constexpr qint32 SyntaxError = qint32(0x80040E14);     // statement not understood
inline constexpr qint32 NoValueGiven = qint32(0x80040E10);    // unknown column in a filter
inline constexpr qint32 NoSuchTable = qint32(0x80040E37);     // table or query not found
inline constexpr qint32 RowNotLocated = qint32(0x80040E38);   // row changed or gone since read
} // namespace ErrNo

// A control was handed a value it cannot take.
inline RunError invalidPropertyValue()
{
    return RunError(ErrNo::InvalidPropertyValue, QStringLiteral("Invalid property value"));
}
