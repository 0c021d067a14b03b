/*
 * Formats a file identity as text and tells whether a path is itself a regular file, links not
 * followed.
 */
#include "foundation/FileIdentity.h"

#include "foundation/FilePath.h"

#include <filesystem>
#include <system_error>

std::string FileIdentity::Text() const
{
    return std::to_string(volume) + "-" + std::to_string(index);
}

bool IsOwnRegularFile(const std::string &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(PathFromUtf8(path), error));
}
