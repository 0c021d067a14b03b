/*
 * Makes a path unwritable for the object's lifetime. The constructor clears the write bits and,
 * for root, adds the immutable attribute; the destructor undoes both.
 */
#include "support/Unwritable.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Sets or clears the immutable attribute, as chattr does.
bool SetImmutable(const std::string &path, bool immutable)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes; when the read
    // fails, nothing is set.
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(descriptor);
    return done;
}

} // namespace

Unwritable::Unwritable(std::string path) : path_(std::move(path))
{
    struct stat status {};
    ::stat(path_.c_str(), &status);
    // The permission bits are saved with the setuid, setgid and sticky bits so the destructor can
    // restore them exactly.
    mode_ = status.st_mode & 07777;
    ::chmod(path_.c_str(), mode_ & ~0222u);
    if (::geteuid() == 0 && !SetImmutable(path_, true)) {
        std::fprintf(stderr, "fixture: the file system keeps no immutable attribute for %s\n", path_.c_str());
        std::abort();
    }
}

Unwritable::~Unwritable()
{
    // The immutable attribute is cleared first, because chmod on an immutable file fails.
    if (::geteuid() == 0)
        SetImmutable(path_, false);
    ::chmod(path_.c_str(), mode_);
}
