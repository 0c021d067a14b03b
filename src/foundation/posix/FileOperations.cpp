#include "foundation/FileOperations.h"

#include "foundation/FilePath.h"
#include "foundation/RunError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

FileRefusal Refused(std::int32_t number, int reason)
{
    return FileRefusal{number, std::strerror(reason)};
}

} // namespace

FileRefusal RenameWithoutReplacing(const std::string &from, const std::string &to)
{
#ifdef __linux__
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return Refused(ErrNo::PathFileAccess, errno);
#endif
    // Where the file system cannot refuse to replace, the name is looked at just before.
    std::error_code error;
    if (std::filesystem::exists(PathFromUtf8(to), error))
        return Refused(ErrNo::PathFileAccess, EEXIST);
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return Refused(ErrNo::PathFileAccess, errno);
    return {};
}

FileRefusal RenameOver(const std::string &from, const std::string &to)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return {};
    if (errno == EBUSY || errno == ETXTBSY)
        return Refused(ErrNo::FileInUse, errno);
    if (errno == EACCES || errno == EPERM || errno == EROFS)
        return Refused(ErrNo::ReadOnly, errno);
    return Refused(ErrNo::PathFileAccess, errno);
}

bool FlushToDisk(const std::string &path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool flushed = fsync(descriptor) == 0;
    close(descriptor);
    return flushed;
}
