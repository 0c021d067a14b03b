#include "datafile/DataFileFormat.h"

#include "foundation/FilePath.h"
#include "foundation/Text.h"

#include <fstream>

DataFileFormat DetectDataFileFormat(const std::string &path)
{
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file)
        return DataFileFormat::Unknown;
    char bytes[32] = {};
    file.read(bytes, sizeof bytes);
    const std::string header(bytes, static_cast<std::size_t>(file.gcount()));
    if (StartsWith(header, std::string("SQLite format 3\0", 16)))
        return DataFileFormat::SQLite;
    const std::string atFour = header.size() > 4 ? header.substr(4) : std::string();
    if (StartsWith(atFour, "Standard Jet DB") || StartsWith(atFour, "Standard ACE DB"))
        return DataFileFormat::JetOrAce;
    return DataFileFormat::Unknown;
}

bool KeepsWriteAheadLog(const std::string &path)
{
    // The header's write and read versions: 2 for a write-ahead log, 1 for a rollback journal.
    if (DetectDataFileFormat(path) != DataFileFormat::SQLite)
        return false;
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    char versions[2] = {};
    return file.seekg(18) && file.read(versions, sizeof versions) && versions[0] == 2 && versions[1] == 2;
}

std::string DataFileFormatName(DataFileFormat format)
{
    switch (format) {
    case DataFileFormat::SQLite:
        return "SQLite data file";
    case DataFileFormat::JetOrAce:
        return "Access data file (Jet/ACE)";
    case DataFileFormat::Unknown:
        break;
    }
    return "file of unknown format";
}
