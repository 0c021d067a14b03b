#pragma once

#include <QString>

// The database format of a data file, told by its first bytes.
enum class DataFileFormat {
    Unknown,
    SQLite,    // "SQLite format 3"
    JetOrAce,  // the original Access format: "Standard Jet DB" / "Standard ACE DB" at byte 4
};

DataFileFormat detectDataFileFormat(const QString &path);
// What a message calls a file of that format.
QString dataFileFormatName(DataFileFormat format);
