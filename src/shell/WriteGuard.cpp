#include "shell/WriteGuard.h"

#include "datafile/CompendiumTables.h"
#include "datafile/DataFile.h"
#include "edits/FailureReport.h"
#include "foundation/FilePath.h"
#include "foundation/RunError.h"
#include "shell/LockFile.h"

#include <filesystem>
#include <future>
#include <system_error>

namespace {

// More earlier files under the backup's names than any run leaves: the folder is not one to
// write copies into.
constexpr int BackupNamesTried = 100;

// The file that the path reaches, links resolved, so that every name of one file shares its
// lock and its copy.
std::string RealPath(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(PathFromUtf8(path), error);
    return error ? path : NativeSeparators(Utf8FromPath(real));
}

// An earlier run's copy is kept only when it holds the data file from before the patch: it
// opens, is intact, has the file's tables and its history does not name the patch.
bool IsCopyFromBeforePatch(DataFile &file, const std::string &copyPath, const std::string &patchName)
{
    DataFile copy;
    copy.SetDataPath(copyPath);
    copy.OpenDataFile();
    if (!copy.IsOpen())
        return false;
    try {
        copy.CheckIntact();
        const auto copyTables = copy.TableRowCounts();
        const auto tables = file.TableRowCounts();
        if (copyTables.size() != tables.size())
            return false;
        for (auto table = copyTables.begin(), other = tables.begin(); table != copyTables.end(); ++table, ++other) {
            if (table->first != other->first)
                return false;
        }
        using namespace CompendiumTables;
        return copy.OpenQuery(SelectAll(UpdatesTable) + " where " + UpdateReason + " = \"" + patchName + "\"")->Eof();
    } catch (const RunError &) {
        return false;
    }
}

// The copy just made holds what the data file holds: checked intact as it was taken (see
// DataFile::CopyTo), it opens again and has the same tables with the same numbers of rows.
void CheckCopy(DataFile &file, const std::string &copyPath)
{
    DataFile copy;
    copy.SetDataPath(copyPath);
    copy.OpenDataFile();
    if (!copy.IsOpen())
        throw RunError(ErrNo::PathFileAccess,
                       "The backup copy " + copyPath + " does not open again (" + copy.OpenFailure() + ").");
    std::future<std::map<std::string, std::int64_t>> counted = std::async(std::launch::async, [&file] {
        return file.TableRowCounts();
    });
    std::map<std::string, std::int64_t> copied;
    try {
        copied = copy.TableRowCounts();
    } catch (...) {
        counted.wait();
        throw;
    }
    if (copied != counted.get())
        throw RunError(ErrNo::PathFileAccess,
                       "The backup copy " + copyPath + " does not hold the data file's tables and rows.");
}

} // namespace

WriteGuard::~WriteGuard()
{
    Release();
}

std::string WriteGuard::BackupPathFor(const std::string &dataPath, int number)
{
    return SiblingWithSuffix(dataPath, "-before-0613" + (number > 1 ? "-" + std::to_string(number) : std::string()));
}

void WriteGuard::LockBeside(const std::string &realPath)
{
    switch (lock_.Take(realPath + ".lock")) {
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
    const std::string realPath = RealPath(dataPath);
    try {
        LockBeside(realPath);
        file.CheckWritable();
        std::string copyMade;
        if (options.backup)
            copyMade = SecureBackup(file, realPath, options.patchName);
        // A copy made now has been checked in the file's place; otherwise the file itself is.
        if (copyMade.empty())
            file.CheckIntact();
    } catch (const RunError &error) {
        Release();
        backupPath_.clear();
        errors.Report(error, "Nothing was written to " + NativeSeparators(dataPath));
        return false;
    }
    return true;
}

std::string WriteGuard::SecureBackup(DataFile &file, const std::string &realPath, const std::string &patchName)
{
    for (int number = 1; number <= BackupNamesTried; ++number) {
        const std::string path = BackupPathFor(realPath, number);
        // Under the lock, a partial copy is what a killed run left.
        RemoveFile(path + ".partial");
        if (PathExists(path)) {
            // The first run's copy is the one worth keeping: a later run leaves it alone.
            if (IsCopyFromBeforePatch(file, path, patchName)) {
                backupPath_ = path;
                return {};
            }
            continue;
        }
        file.CopyTo(path);
        try {
            CheckCopy(file, path);
        } catch (...) {
            RemoveFile(path);
            throw;
        }
        backupPath_ = path;
        return path;
    }
    throw RunError(ErrNo::PathFileAccess, "The backup copy could not be made (every name for it is taken).");
}

void WriteGuard::Release()
{
    if (locked_)
        lock_.Release();
    locked_ = false;
}
