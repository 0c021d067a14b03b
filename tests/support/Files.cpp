/*
 * Reads and writes whole files as raw bytes and lists folder entries, with paths converted between
 * UTF-8 and the platform's path form.
 */
#include "support/Files.h"

#include "foundation/FilePath.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

std::string ContentOf(const std::string &path)
{
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    // A missing file leaves the stream failed, and a failed stream yields no bytes, so the result
    // is empty.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteContent(const std::string &path, const std::string &content)
{
    std::ofstream(PathFromUtf8(path), std::ios::binary) << content;
}

std::vector<std::string> Listing(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(PathFromUtf8(folder)))
        names.push_back(Utf8FromPath(entry.path().filename()));
    // directory_iterator gives no set order, so sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}
