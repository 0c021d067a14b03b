#pragma once

#include "shell/TemporaryFolder.h"

// A folder of the program's own in Windows' temporary folder (GetTempPathW).
class Win32TemporaryFolder : public TemporaryFolder {
public:
    Win32TemporaryFolder() = default;
    Win32TemporaryFolder(const Win32TemporaryFolder &) = delete;
    Win32TemporaryFolder &operator=(const Win32TemporaryFolder &) = delete;
    ~Win32TemporaryFolder() override;

    std::string Path() override;
    std::string Failure() const override;

private:
    std::string path_;
    std::string failure_;
};
