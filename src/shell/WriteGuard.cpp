#include "shell/WriteGuard.h"

#include "datafile/DataFile.h"
#include "edits/FailureReport.h"
#include "foundation/FilePath.h"
#include "foundation/RunError.h"
#include "shell/LockFile.h"

#include <filesystem>
#include <future>
#include <system_error>

WriteGuard::~WriteGuard()
{
    Release();
}

std::string WriteGuard::BackupPathFor(const std::string &dataPath)
{
    return SiblingWithSuffix(dataPath, "-before-0613");
}

void WriteGuard::LockBeside(const std::string &dataPath)
{
    switch (lock_.Take(dataPath + ".lock")) {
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
    try {
        if (options.lockBeside)
            LockBeside(dataPath);
        // The integrity check reads the whole file: it runs beside the write check and the
        // copy, and a damaged file is what gets reported, whatever else failed meanwhile.
        std::future<void> intact = std::async(std::launch::async, [&file] { file.CheckIntact(); });
        std::string copyMade;
        try {
            file.CheckWritable();
            if (options.backup)
                copyMade = SecureBackup(file, dataPath);
        } catch (...) {
            intact.get();
            throw;
        }
        try {
            intact.get();
        } catch (...) {
            if (!copyMade.empty())
                RemoveFile(copyMade);
            backupPath_.clear();
            throw;
        }
    } catch (const RunError &error) {
        Release();
        errors.Report(error, "Nothing was written to " + NativeSeparators(dataPath));
        return false;
    }
    return true;
}

std::string WriteGuard::SecureBackup(DataFile &file, const std::string &dataPath)
{
    backupPath_ = BackupPathFor(dataPath);
    // The first run's copy is the one worth keeping: a later run leaves it alone.
    std::error_code error;
    if (std::filesystem::exists(PathFromUtf8(backupPath_), error))
        return {};
    file.CopyTo(backupPath_);
    return backupPath_;
}

void WriteGuard::Release()
{
    if (locked_)
        lock_.Release();
    locked_ = false;
}
