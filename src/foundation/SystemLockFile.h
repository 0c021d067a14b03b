#pragma once

#include "foundation/LockFile.h"

#include <cstdint>
#include <string>

// The lock files held with the system's own lock for the whole run (flock; on Windows the
// first byte locked with LockFileEx): the lock goes with the program that holds it, however it
// ends, so a killed run never blocks the next one and no clock decides whether a lock is
// stale. The lock for the file's identity lies in the machine's own folder for locks, which
// every user reaches (/run/lock, else /tmp; on Windows the common application data folder).
class SystemLockFile : public LockFile {
public:
    SystemLockFile() = default;
    ~SystemLockFile() override;
    SystemLockFile(const SystemLockFile &) = delete;
    SystemLockFile &operator=(const SystemLockFile &) = delete;

    Outcome Take(const std::string &path, const std::string &identityName) override;
    void Release() override;

private:
    // A descriptor, or on Windows a handle; -1 when none is held.
    struct Held {
        std::intptr_t handle = -1;
        std::string path;
    };
    static Outcome TakeOne(const std::string &path, Held &held);
    static void Let(Held &held);

    Held beside_;
    Held identity_;
};
