#pragma once

#include <string>

class DataFile;
class FailureReport;
class LockFile;

struct WriteGuardOptions {
    bool backup = true;     // copy the data file beside it before the first write
    bool lockBeside = true; // one patch at a time: a lock file beside the data file
};

// What Apply secures before the patch's first write, held until the run ends: the data file
// is intact and can be written now, no other copy of the patch works on it, and a copy of it
// stands beside it.
class WriteGuard {
public:
    explicit WriteGuard(LockFile &lock) : lock_(lock) {}
    ~WriteGuard();
    WriteGuard(const WriteGuard &) = delete;
    WriteGuard &operator=(const WriteGuard &) = delete;

    // False after one report, with nothing written and no copy left: the patch must not run.
    bool Secure(DataFile &file, FailureReport &errors, const WriteGuardOptions &options);
    // Lets another copy of the patch at the data file.
    void Release();

    // The copy made (or kept from an earlier run); empty when none was asked for.
    const std::string &BackupPath() const { return backupPath_; }
    // "<stem>-before-0613<ext>" beside the data file.
    static std::string BackupPathFor(const std::string &dataPath);

private:
    void LockBeside(const std::string &dataPath);
    // Copies the data file to its backup name unless a copy stands there already; the path
    // of the copy made, empty when one was kept.
    std::string SecureBackup(DataFile &file, const std::string &dataPath);

    LockFile &lock_;
    bool locked_ = false;
    std::string backupPath_;
};
