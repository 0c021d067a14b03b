#include "shell/safeguards/WriteGuard.h"

#include "datafile/DataFile.h"
#include "edits/FailureReport.h"
#include "foundation/FilePath.h"
#include "foundation/LockFile.h"
#include "foundation/RunError.h"
#include "patchengine/PatchDefinition.h"
#include "shell/safeguards/BackupSet.h"
#include "shell/safeguards/OpenCopy.h"
#include "shell/safeguards/PatchHistory.h"

#include <filesystem>
#include <future>
#include <system_error>

namespace {

// The copy just made holds what the data file holds: taken under the engine's read lock and
// checked intact as it was taken (see DataFile::CopyTo), it opens again from the disk with the
// data file's tables and update history. Its rows are the file's by how it was made: counting
// them again would read both files whole once more.
void CheckCopy(DataFile &file, const std::string &copyPath)
{
    const std::string patchName = ThisPatch().name;
    DataFile copy;
    OpenCopy(copy, copyPath, "The backup copy " + copyPath);
    if (copy.TableNames() != file.TableNames()
        || ReadPatchHistory(copy, patchName).rows != ReadPatchHistory(file, patchName).rows)
        throw RunError(ErrNo::PathFileAccess,
                       "The backup copy " + copyPath + " does not hold the data file's tables and history.");
}

} // namespace

WriteGuard::~WriteGuard()
{
    Release();
}

void WriteGuard::Lock(const BackupSet &set)
{
    switch (lock_.Take(set.LockPath(), set.IdentityLockName())) {
    case LockFile::Outcome::Taken:
        locked_ = true;
        return;
    case LockFile::Outcome::HeldElsewhere:
        throw RunError(ErrNo::FileInUse, "The patch is already running on this data file.");
    case LockFile::Outcome::CannotWrite:
        break;
    }
    throw RunError(ErrNo::ReadOnly, "The data file's folder cannot be written.");
}

bool WriteGuard::Secure(DataFile &file, FailureReport &errors, const WriteGuardOptions &options)
{
    const std::string dataPath = file.DataPath();
    const BackupSet set(dataPath);
    // A copy whose history names the patch is no copy from before it.
    const std::string patchName = ThisPatch().name;
    backupPath_.clear();
    noBackupReason_.clear();
    laterPatch_.clear();
    historyNamesPatch_ = false;
    try {
        Lock(set);
        file.CheckWritable();
        const PatchHistory history = ReadPatchHistory(file, patchName);
        laterPatch_ = history.laterPatch;
        historyNamesPatch_ = history.namesPatch;
        // A copy made now is checked as it is taken, in the file's place; otherwise the file
        // itself is, on a connection of its own beside the look at earlier copies.
        std::future<void> intact;
        if (!options.backup || history.namesPatch || !set.CopyPathsInUse().empty())
            intact = std::async(std::launch::async, [&file] { file.CheckIntact(); });
        try {
            if (options.backup && history.namesPatch) {
                // The file is past the patch already: a copy of it now would hold no original.
                backupPath_ = set.CopyFromBefore(file);
                if (backupPath_.empty())
                    noBackupReason_ = "the data file's update history already names " + patchName;
            } else if (options.backup) {
                SecureBackup(file, set);
            }
        } catch (...) {
            if (intact.valid())
                intact.wait();
            throw;
        }
        if (intact.valid())
            intact.get();
    } catch (const RunError &error) {
        Release();
        backupPath_.clear();
        noBackupReason_.clear();
        errors.Report(error, "Nothing was written to " + NativeSeparators(dataPath));
        return false;
    }
    return true;
}

void WriteGuard::SecureBackup(DataFile &file, const BackupSet &set)
{
    const std::string path = set.NextCopyPath();
    // Under the lock, a partial copy is what a killed run left.
    std::vector<std::string> names = set.CopyPathsInUse();
    if (!path.empty())
        names.push_back(path);
    for (const std::string &name : names)
        RemoveFile(name + ".partial");
    // The first run's copy is the one worth keeping: a later run leaves it alone.
    backupPath_ = set.CopyFromBefore(file);
    if (!backupPath_.empty())
        return;
    if (path.empty())
        throw RunError(ErrNo::PathFileAccess, "The backup copy could not be made (every name for it is taken).");
    file.CopyTo(path);
    try {
        CheckCopy(file, path);
    } catch (...) {
        RemoveFile(path);
        throw;
    }
    backupPath_ = path;
}

void WriteGuard::Release()
{
    if (locked_)
        lock_.Release();
    locked_ = false;
}
