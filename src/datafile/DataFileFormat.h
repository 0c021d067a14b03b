#pragma once

#include <string>

// The database format of a data file, told by its first bytes.
enum class DataFileFormat {
    Unknown,
    SQLite,    // "SQLite format 3"
    JetOrAce,  // the original Access format: "Standard Jet DB" / "Standard ACE DB" at byte 4
};

DataFileFormat DetectDataFileFormat(const std::string &path);
// True for an SQLite file whose header names a write-ahead log as its journal.
bool KeepsWriteAheadLog(const std::string &path);
// What a message calls a file of that format.
std::string DataFileFormatName(DataFileFormat format);
