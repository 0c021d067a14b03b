#pragma once

#include "shell/LockFile.h"

// The lock file held with the system's own lock (flock) for the whole run: the lock goes with
// the program that holds it, so a killed run never blocks the next one, and no clock decides
// whether a lock is stale.
class PosixLockFile : public LockFile {
public:
    PosixLockFile() = default;
    ~PosixLockFile() override;
    PosixLockFile(const PosixLockFile &) = delete;
    PosixLockFile &operator=(const PosixLockFile &) = delete;

    Outcome Take(const std::string &path) override;
    void Release() override;

private:
    int descriptor_ = -1;
    std::string path_;
};
