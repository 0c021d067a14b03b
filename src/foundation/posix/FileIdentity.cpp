/*
 * Identifies a file by device and inode, so two paths to one file compare equal, and resolves
 * paths canonically.
 */
#include "foundation/FileIdentity.h"

#include "foundation/FilePath.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

std::optional<FileIdentity> IdentityOf(const std::string &path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::string RealPathOf(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(PathFromUtf8(path), error);
    // Any failure, a missing file among them, returns the input path unchanged.
    return error ? path : Utf8FromPath(real);
}
