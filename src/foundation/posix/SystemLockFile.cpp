#include "foundation/SystemLockFile.h"

#include "foundation/FilePath.h"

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

// The lock file at path, made when missing. One that another user made is opened for reading
// only (enough for flock), and without O_CREAT, which a shared sticky folder refuses on a file
// of someone else's.
int OpenLock(const std::string &path)
{
    for (;;) {
        int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0 && errno == EACCES)
            descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor >= 0 || errno != ENOENT)
            return descriptor;
        descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
}

std::string MachineLockFolder()
{
    return ::access("/run/lock", W_OK | X_OK) == 0 ? "/run/lock" : "/tmp";
}

} // namespace

SystemLockFile::~SystemLockFile()
{
    Release();
}

LockFile::Outcome SystemLockFile::TakeOne(const std::string &path, Held &held)
{
    for (;;) {
        const int descriptor = OpenLock(path);
        if (descriptor < 0)
            return Outcome::CannotWrite;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int reason = errno;
            ::close(descriptor);
            return reason == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::CannotWrite;
        }
        if (StillNamed(descriptor, path)) {
            held = {descriptor, path};
            return Outcome::Taken;
        }
        ::close(descriptor);
    }
}

LockFile::Outcome SystemLockFile::Take(const std::string &path, const std::string &identityName)
{
    Release();
    const Outcome beside = TakeOne(path, beside_);
    if (beside != Outcome::Taken)
        return beside;
    const Outcome identity = TakeOne(PathInFolder(MachineLockFolder(), identityName), identity_);
    // The machine's folder is not the data file's: a lock that cannot be made there is no
    // reason to refuse a folder that can be written.
    if (identity == Outcome::HeldElsewhere)
        Release();
    return identity == Outcome::HeldElsewhere ? identity : Outcome::Taken;
}

void SystemLockFile::Let(Held &held)
{
    if (held.handle < 0)
        return;
    // The name goes first, while the lock still keeps others from taking it; in a shared
    // folder another user's file may stay.
    ::unlink(held.path.c_str());
    ::close(static_cast<int>(held.handle));
    held = {};
}

void SystemLockFile::Release()
{
    Let(identity_);
    Let(beside_);
}
