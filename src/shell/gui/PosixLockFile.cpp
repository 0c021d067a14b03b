#include "shell/gui/PosixLockFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when the open file is still the one under path: a holder that lets go removes the
// name, so a lock taken on a file already removed holds nothing.
bool StillNamed(int descriptor, const std::string &path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(descriptor, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

} // namespace

PosixLockFile::~PosixLockFile()
{
    Release();
}

LockFile::Outcome PosixLockFile::Take(const std::string &path)
{
    Release();
    for (;;) {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (descriptor < 0)
            return Outcome::CannotWrite;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int reason = errno;
            ::close(descriptor);
            return reason == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::CannotWrite;
        }
        if (StillNamed(descriptor, path)) {
            descriptor_ = descriptor;
            path_ = path;
            return Outcome::Taken;
        }
        ::close(descriptor);
    }
}

void PosixLockFile::Release()
{
    if (descriptor_ < 0)
        return;
    // The name goes first, while the lock still keeps others from taking it.
    ::unlink(path_.c_str());
    ::close(descriptor_);
    descriptor_ = -1;
    path_.clear();
}
