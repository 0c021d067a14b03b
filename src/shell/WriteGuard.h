#pragma once

#include <string>

class DataFile;
class FailureReport;
class LockFile;

struct WriteGuardOptions {
    bool backup = true;      // copy the data file beside it before the first write
    std::string patchName;   // the history's name of the patch: a copy whose history names it is no copy from before it
};

// What Apply secures before the patch's first write, held until the run ends: the data file
// is intact and can be written now, no other copy of the patch works on it, whatever name
// reaches it, and a checked copy of it stands beside it.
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

    // The copy that holds the data file as it was before the patch (made now, or kept from an
    // earlier run); empty when none was asked for.
    const std::string &BackupPath() const { return backupPath_; }
    // "<stem>-before-0613<ext>" beside the data file; from the second on, the next names
    // "<stem>-before-0613-2<ext>", ...
    static std::string BackupPathFor(const std::string &dataPath, int number = 1);

private:
    void LockBeside(const std::string &realPath);
    // Finds or makes the copy of the data file from before the patch; the path of a copy made
    // now (to be removed should a later check fail), empty when one was kept.
    std::string SecureBackup(DataFile &file, const std::string &realPath, const std::string &patchName);

    LockFile &lock_;
    bool locked_ = false;
    std::string backupPath_;
};
