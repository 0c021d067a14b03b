#pragma once

#include "shell/LockFile.h"

// The lock files as Windows locks files: the first byte of each locked with LockFileEx for as
// long as it is held. Windows lets go of the lock when the holding program ends, however it
// ends, so a killed run's lock file is simply taken over; a file goes when its last holder
// closes it. The lock for the file's identity lies in the machine's common application data
// folder, which every user reaches.
class Win32LockFile : public LockFile {
public:
    Win32LockFile() = default;
    Win32LockFile(const Win32LockFile &) = delete;
    Win32LockFile &operator=(const Win32LockFile &) = delete;
    ~Win32LockFile() override;

    Outcome Take(const std::string &path, const std::string &identityName) override;
    void Release() override;

private:
    static Outcome TakeOne(const std::string &path, void *&held);
    static void Let(void *&held);

    void *beside_ = nullptr;
    void *identity_ = nullptr;
};
