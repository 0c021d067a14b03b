#pragma once

#include "shell/LockFile.h"

#include <memory>

class QLockFile;

// The lock file as Qt's QLockFile: it names the program that holds it, so a lock whose
// program is gone is taken over at once.
class QtLockFile : public LockFile {
public:
    QtLockFile();
    ~QtLockFile() override;

    Outcome Take(const std::string &path) override;
    void Release() override;

private:
    std::unique_ptr<QLockFile> lock_;
};
