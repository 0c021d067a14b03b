#include "shell/gui/QtLockFile.h"

#include <QLockFile>
#include <QString>

QtLockFile::QtLockFile() = default;

QtLockFile::~QtLockFile() = default;

LockFile::Outcome QtLockFile::Take(const std::string &path)
{
    lock_ = std::make_unique<QLockFile>(QString::fromStdString(path));
    // Apply holds the lock for seconds, so one older than this is left over from a run killed
    // before it could write whose it is.
    lock_->setStaleLockTime(10 * 60 * 1000);
    if (lock_->tryLock(0))
        return Outcome::Taken;
    const QLockFile::LockError reason = lock_->error();
    lock_.reset();
    return reason == QLockFile::LockFailedError ? Outcome::HeldElsewhere : Outcome::CannotWrite;
}

void QtLockFile::Release()
{
    lock_.reset();
}
