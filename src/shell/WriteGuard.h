#pragma once

#include <QString>
#include <memory>

class DataFile;
class FailureReport;
class QLockFile;

struct WriteGuardOptions {
    bool backup = true;     // copy the data file beside it before the first write
    bool lockBeside = true; // one patch at a time: a lock file beside the data file
};

// What Apply secures before the patch's first write, held until the run ends: the data file
// is intact and can be written now, no other copy of the patch works on it, and a copy of it
// stands beside it.
class WriteGuard {
public:
    WriteGuard();
    ~WriteGuard();
    WriteGuard(const WriteGuard &) = delete;
    WriteGuard &operator=(const WriteGuard &) = delete;

    // False after one report, with nothing written and no copy left: the patch must not run.
    bool secure(DataFile &file, FailureReport &errors, const WriteGuardOptions &options);
    // Lets another copy of the patch at the data file.
    void release();

    // The copy made (or kept from an earlier run); empty when none was asked for.
    QString backupPath() const { return backupPath_; }
    // "<stem>-before-0613<ext>" beside the data file.
    static QString backupPathFor(const QString &dataPath);

private:
    void lockBeside(const QString &dataPath);

    std::unique_ptr<QLockFile> lock_;
    QString backupPath_;
};
