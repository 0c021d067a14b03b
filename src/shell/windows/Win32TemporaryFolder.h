#pragma once

#include "shell/TemporaryFolder.h"

// A folder of the program's own in Windows' temporary folder (GetTempPathW), made on first use
// and named by this process's number. Folders of that name left by killed runs are removed when
// the next program starts: those whose process has ended.
class Win32TemporaryFolder : public TemporaryFolder {
public:
    Win32TemporaryFolder();
    Win32TemporaryFolder(const Win32TemporaryFolder &) = delete;
    Win32TemporaryFolder &operator=(const Win32TemporaryFolder &) = delete;
    ~Win32TemporaryFolder() override;

    std::string Path() override;
    std::string Failure() const override;

private:
    std::string path_;
    std::string failure_;
};
