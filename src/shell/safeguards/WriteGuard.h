#pragma once

#include <string>

class BackupSet;
class DataFile;
class FailureReport;
class LockFile;

struct WriteGuardOptions {
    bool backup = true; // copy the data file beside it before the first write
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
    // earlier run); empty when none was asked for or none could be.
    const std::string &BackupPath() const { return backupPath_; }
    // Why no copy was made where one was asked for; empty when one was.
    const std::string &NoBackupReason() const { return noBackupReason_; }
    // A patch the history records after this one: the file is past this patch, which must
    // change nothing. Empty when there is none.
    const std::string &LaterPatch() const { return laterPatch_; }
    // The data file's history already names this patch: its steps have their rows in place.
    bool HistoryNamesPatch() const { return historyNamesPatch_; }

private:
    void Lock(const BackupSet &set);
    // Finds or makes the copy of the data file from before the patch.
    void SecureBackup(DataFile &file, const BackupSet &set);

    LockFile &lock_;
    bool locked_ = false;
    std::string backupPath_;
    std::string noBackupReason_;
    std::string laterPatch_;
    bool historyNamesPatch_ = false;
};
