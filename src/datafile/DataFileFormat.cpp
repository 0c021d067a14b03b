#include "datafile/DataFileFormat.h"

#include "foundation/FilePath.h"
#include "foundation/Text.h"

#include <fstream>

namespace {

const std::string SqliteMagic("SQLite format 3\0", 16);

// The file's first bytes, as many as it has up to 32; none when it does not open.
std::string HeaderOf(const std::string &path)
{
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    char bytes[32] = {};
    file.read(bytes, sizeof bytes);
    return std::string(bytes, static_cast<std::size_t>(file.gcount()));
}

} // namespace

DataFileFormat DetectDataFileFormat(const std::string &path)
{
    const std::string header = HeaderOf(path);
    if (StartsWith(header, SqliteMagic))
        return DataFileFormat::SQLite;
    const std::string atFour = header.size() > 4 ? header.substr(4) : std::string();
    if (StartsWith(atFour, "Standard Jet DB") || StartsWith(atFour, "Standard ACE DB"))
        return DataFileFormat::JetOrAce;
    return DataFileFormat::Unknown;
}

bool KeepsWriteAheadLog(const std::string &path)
{
    // The header's write and read versions at byte 18: 2 for a write-ahead log, 1 for a
    // rollback journal.
    const std::string header = HeaderOf(path);
    return StartsWith(header, SqliteMagic) && header.size() > 19 && header[18] == 2 && header[19] == 2;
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
