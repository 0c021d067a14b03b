#pragma once

#include "foundation/FileIdentity.h"

#include <optional>
#include <string>
#include <vector>

class DataFile;

// The data file and the files the patch keeps beside it: the one place that knows the real
// file (every link followed), its copies' names, which copy holds the file from before the
// patch, and the names a restore uses. Apply, the dry run and the restore all ask it.
class BackupSet {
public:
    explicit BackupSet(const std::string &dataPath);

    // The file the data path reaches, links resolved: the copies and the lock go beside it.
    const std::string &RealPath() const { return realPath_; }
    const std::optional<FileIdentity> &Identity() const { return identity_; }
    // "<real path>.lock": the lock beside the file.
    std::string LockPath() const { return realPath_ + ".lock"; }
    // The name of the machine's lock for the file's identity, the same from every name of it.
    std::string IdentityLockName() const;

    // "<stem>-before-<number><ext>" beside the real file (the patch's number); from the second on,
    // "<stem>-before-<number>-2<ext>", ...
    std::string CopyPath(int number = 1) const;
    // The copy names in use, in the order the patch takes them (up to the first free one).
    std::vector<std::string> CopyPathsInUse() const;
    // The first copy name not in use; empty when every name the patch takes is.
    std::string NextCopyPath() const;
    // "<stem>-after-<number><ext>": where a restore keeps the patched file.
    std::string PatchedCopyPath() const;
    // Where a restore puts the copy together before it takes the data file's name.
    std::string RestoringPath() const { return realPath_ + ".restoring"; }

    // Why the file at copyPath is not this data file from before the patch; empty when it is:
    // a regular file of its own (not the data file under another name), that opens, is intact,
    // has no row of this patch in its history, whose history is where the data file's begins,
    // and that holds the data file's tables and rows except where the data file holds what
    // the patch writes. data must be open.
    std::string ObjectionTo(DataFile &data, const std::string &copyPath) const;
    // The first copy that holds the data file from before the patch; empty when none does, and
    // then firstObjection tells why the first copy there is not one.
    std::string CopyFromBefore(DataFile &data, std::string *firstObjection = nullptr) const;

    // Whether the file at path holds exactly the open data file's tables and rows.
    bool HoldsSameRows(DataFile &data, const std::string &path) const;

    // Whether path names one of the files the patch keeps beside a data file (a copy, a
    // half-made one, the kept patched file, a restore's copy, a lock) or an engine's journal:
    // never a data file to patch, nor a log to write.
    static bool IsKeptBeside(const std::string &path);

private:
    std::string ObjectionToRows(DataFile &data, DataFile &copy) const;

    std::string realPath_;
    std::optional<FileIdentity> identity_;
};
