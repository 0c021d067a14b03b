#pragma once

#include "shell/LockFile.h"

// The lock file as Windows locks files: its first byte locked with LockFileEx for as long as
// it is held. Windows lets go of the lock when the holding program ends, however it ends, so
// a killed run's lock file is simply taken over; the file goes when its last holder closes it.
class Win32LockFile : public LockFile {
public:
    Win32LockFile() = default;
    Win32LockFile(const Win32LockFile &) = delete;
    Win32LockFile &operator=(const Win32LockFile &) = delete;
    ~Win32LockFile() override;

    Outcome Take(const std::string &path) override;
    void Release() override;

private:
    void *handle_ = nullptr;
};
