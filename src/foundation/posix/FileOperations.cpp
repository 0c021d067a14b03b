/*
 * Wraps POSIX calls for renaming, copying, flushing, appending and file-system checks. Failures
 * come back as values rather than exceptions: a FileRefusal pairs a RunError number with
 * strerror's text, and copying returns an error_code.
 */
#include "foundation/FileOperations.h"

#include "foundation/FilePath.h"
#include "foundation/RunError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <unistd.h>

namespace {

FileRefusal Refused(std::int32_t number, int reason)
{
    // The caller picks the number; the reason only supplies the message.
    return FileRefusal{number, std::strerror(reason)};
}

} // namespace

FileRefusal RenameWithoutReplacing(const std::string &from, const std::string &to)
{
#ifdef __linux__
    // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    // EINVAL or ENOSYS mean the flag is unsupported, so the check-then-rename path below runs. Any
    // other error, EEXIST included, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return Refused(ErrNo::PathFileAccess, errno);
#endif
    // Where the file system cannot refuse to replace, the name is looked at just before.
    std::error_code error;
    // If exists itself fails, the target counts as absent and rename reports its own error.
    if (std::filesystem::exists(PathFromUtf8(to), error))
        return Refused(ErrNo::PathFileAccess, EEXIST);
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return Refused(ErrNo::PathFileAccess, errno);
    return {};
}

FileRefusal RenameOver(const std::string &from, const std::string &to)
{
    // POSIX rename replaces an existing target in one step.
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return {};
    if (errno == EBUSY || errno == ETXTBSY)
        return Refused(ErrNo::FileInUse, errno);
    if (errno == EACCES || errno == EPERM || errno == EROFS)
        return Refused(ErrNo::ReadOnly, errno);
    return Refused(ErrNo::PathFileAccess, errno);
}

std::error_code CopyToNewFile(const std::string &from, const std::string &to)
{
    std::error_code error;
    // With default options copy_file fails when the target already exists.
    std::filesystem::copy_file(PathFromUtf8(from), PathFromUtf8(to), error);
    return error;
}

bool FlushToDisk(const std::string &path)
{
    // A read-only descriptor is enough for fsync.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool flushed = fsync(descriptor) == 0;
    close(descriptor);
    return flushed;
}

std::FILE *OpenForAppending(const std::string &path, std::string &why)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO. O_NOCTTY keeps a terminal from becoming
    // the controlling one.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        // A FIFO that nobody reads refuses a writer that will not wait.
        why = errno == ENXIO || errno == EISDIR ? NotARegularFile : std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    // FIFOs, devices and sockets that did open are still refused here.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        why = NotARegularFile;
        return nullptr;
    }
    ::fcntl(descriptor, F_SETFL, O_WRONLY | O_APPEND);
    // On success the stream owns the descriptor.
    std::FILE *file = ::fdopen(descriptor, "ab");
    if (!file) {
        // errno is read before close can change it.
        why = std::strerror(errno);
        ::close(descriptor);
    }
    return file;
}

bool IsOnNetworkShare(const std::string &path)
{
    // Linux's numbers for the file systems of NFS, SMB and CIFS (SMB 1 and 2) mounts.
    constexpr unsigned long NetworkFileSystems[] = {0x6969, 0x517B, 0xFF534D42, 0xFE534D42};
    struct statfs system {};
    // A path whose file system cannot be queried counts as local.
    if (statfs(path.c_str(), &system) != 0)
        return false;
    for (const unsigned long type : NetworkFileSystems) {
        // f_type's own type differs between C libraries, so it is cast before comparing.
        if (static_cast<unsigned long>(system.f_type) == type)
            return true;
    }
    return false;
}
