#pragma once

#include "shell/LockFile.h"

#include <string>

// The lock files held with the system's own lock (flock) for the whole run: the lock goes with
// the program that holds it, so a killed run never blocks the next one, and no clock decides
// whether a lock is stale. The lock for the file's identity lies in the machine's lock folder
// (/run/lock, else /tmp).
class PosixLockFile : public LockFile {
public:
    PosixLockFile() = default;
    ~PosixLockFile() override;
    PosixLockFile(const PosixLockFile &) = delete;
    PosixLockFile &operator=(const PosixLockFile &) = delete;

    Outcome Take(const std::string &path, const std::string &identityName) override;
    void Release() override;

private:
    struct Held {
        int descriptor = -1;
        std::string path;
    };
    static Outcome TakeOne(const std::string &path, Held &held);
    static void Let(Held &held);

    Held beside_;
    Held identity_;
};
