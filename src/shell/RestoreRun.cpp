#include "shell/RestoreRun.h"

#include "BuildIdentity.h"
#include "datafile/DataFile.h"
#include "foundation/DurableFile.h"
#include "foundation/FilePath.h"
#include "shell/ConsoleLog.h"
#include "shell/ConsoleOutput.h"
#include "shell/ConsoleView.h"
#include "shell/ErrorReport.h"
#include "shell/ExitStatus.h"
#include "shell/LoggedMessageBox.h"
#include "shell/MessageBox.h"
#include "shell/PatchProgram.h"
#include "shell/UnhandledFailure.h"
#include "shell/WriteGuard.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "foundation/Text.h"

#include <windows.h>
#endif

namespace {

bool IsFile(const std::string &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(PathFromUtf8(path), error);
}

// Puts from in to's place in one step: to names either file, never half of one.
void ReplaceFile(const std::string &from, const std::string &to)
{
    std::int32_t number = ErrNo::PathFileAccess;
    std::string reason;
#ifdef _WIN32
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(Utf16FromUtf8(from).c_str()),
                    reinterpret_cast<const wchar_t *>(Utf16FromUtf8(to).c_str()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    const DWORD code = GetLastError();
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_USER_MAPPED_FILE)
        number = ErrNo::FileInUse;
    else if (code == ERROR_ACCESS_DENIED)
        number = ErrNo::ReadOnly;
    reason = std::system_category().message(static_cast<int>(code));
#else
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return;
    if (errno == EBUSY || errno == ETXTBSY)
        number = ErrNo::FileInUse;
    else if (errno == EACCES || errno == EPERM || errno == EROFS)
        number = ErrNo::ReadOnly;
    reason = std::strerror(errno);
#endif
    throw RunError(number, "The data file could not be replaced by the backup (" + reason + ").");
}

// The update history, each row as its values, and whether a row names the patch.
struct History {
    std::vector<std::vector<Value>> rows;
    bool namesPatch = false;
};

History ReadHistory(DataFile &file, const std::string &patchName)
{
    History history;
    std::unique_ptr<Recordset> rows = file.OpenQuery("Select * from updates");
    for (; !rows->Eof(); rows->MoveNext()) {
        std::vector<Value> row;
        for (int i = 0; i < rows->FieldCount(); ++i)
            row.push_back(rows->FieldAt(i));
        history.rows.push_back(std::move(row));
        history.namesPatch = history.namesPatch || rows->Field("Reason") == Value(patchName);
    }
    rows->Close();
    return history;
}

// One restore of the data file that start-up found and opened.
class BackupRestore {
public:
    BackupRestore(Platform &platform, ConsoleLog &log, DataFile &data)
        : platform_(platform), log_(log), data_(data), dataPath_(data.DataPath()),
          errors_(platform.messageBox, BuildIdentity::ProgramTitle), guard_(platform.lockFile)
    {
    }

    ResultOutcome Run();
    RunResult Result(ResultOutcome outcome) const
    {
        return {outcome, ExitStatusFor(outcome, errors_.FirstFailure()), 0, errors_.FailureCount() + (refused_ ? 1 : 0),
                backupPath_, dataPath_};
    }

private:
    // Why the backup is not put back, in one box; counted as a failure.
    ResultOutcome Refused(const std::string &why);
    // Why the backup is not this data file from before the patch; empty when it is.
    std::string ObjectionTo(DataFile &backup);
    void Replace(DataFile &backup, const std::string &patchedCopy);

    Platform &platform_;
    ConsoleLog &log_;
    DataFile &data_;
    const std::string dataPath_;
    ErrorReport errors_;
    WriteGuard guard_;
    std::string backupPath_;
    bool refused_ = false;
};

ResultOutcome BackupRestore::Refused(const std::string &why)
{
    refused_ = true;
    log_.Record("restore", "refused " + Quoted(why));
    platform_.messageBox.Show("The backup copy " + backupPath_ + " cannot be restored: " + why + "\r\nNothing was written to "
                                  + NativeSeparators(dataPath_),
                              BuildIdentity::ProgramTitle, MsgStyle::Critical);
    return ResultOutcome::NotApplied;
}

std::string BackupRestore::ObjectionTo(DataFile &backup)
{
    if (!backup.IsOpen())
        return "it does not open (" + backup.OpenFailure() + ").";
    try {
        backup.CheckIntact();
        const std::string patchName = Patch0613Identity().PatchName;
        const History copied = ReadHistory(backup, patchName);
        if (copied.namesPatch)
            return "its update history already names " + patchName + ", so it is not from before the patch.";
        // The patch only adds to the history: the copy's must be where the data file's begins.
        const History current = ReadHistory(data_, patchName);
        if (copied.rows.size() > current.rows.size()
            || !std::equal(copied.rows.begin(), copied.rows.end(), current.rows.begin()))
            return "its update history is not the start of the data file's, so it is not a copy of this data file.";
    } catch (const RunError &error) {
        return "it cannot be read (Error " + std::to_string(error.Number()) + " " + error.Description() + ").";
    }
    return {};
}

ResultOutcome BackupRestore::Run()
{
    const std::vector<std::string> backups = BackupsOf(dataPath_);
    if (backups.empty()) {
        log_.Record("restore", "no-backup " + WriteGuard::BackupPathFor(dataPath_));
        platform_.messageBox.Show("There is no backup copy " + WriteGuard::BackupPathFor(dataPath_) + " to restore.",
                                  BuildIdentity::ProgramTitle, MsgStyle::OkOnly);
        return ResultOutcome::NoDataFile;
    }
    // The copy that holds the original is the first that is this data file from before the
    // patch; when none is, the first one's objection is told.
    std::unique_ptr<DataFile> chosen;
    std::string objection;
    for (const std::string &path : backups) {
        auto backup = std::make_unique<DataFile>();
        backup->SetDataPath(path);
        backup->OpenDataFile();
        const std::string why = ObjectionTo(*backup);
        if (why.empty() || objection.empty())
            backupPath_ = path;
        if (why.empty()) {
            chosen = std::move(backup);
            break;
        }
        if (objection.empty())
            objection = why;
    }
    log_.Record("backup", backupPath_);
    if (!chosen)
        return Refused(objection);
    DataFile &backup = *chosen;
    const std::string patchedCopy = PatchedCopyPathFor(dataPath_);
    if (PathExists(patchedCopy))
        return Refused("a file " + patchedCopy + " stands where the patched file would be kept; move it away first.");
    const bool dryRun = platform_.options.dryRun;
    if (!guard_.Secure(data_, errors_, {false, Patch0613Identity().PatchName}))
        return ResultOutcome::NotApplied;
    if (dryRun) {
        guard_.Release();
        log_.Record("restore", "would-keep " + patchedCopy);
        log_.Record("restore", "would-replace " + dataPath_);
        return ResultOutcome::WouldChange;
    }
    try {
        Replace(backup, patchedCopy);
    } catch (const RunError &error) {
        guard_.Release();
        errors_.Report(error, "Nothing was written to " + NativeSeparators(dataPath_));
        return ResultOutcome::NotApplied;
    }
    guard_.Release();
    log_.Record("restore", "kept " + patchedCopy);
    log_.Record("restore", "replaced " + dataPath_);
    return ResultOutcome::Restored;
}

// The patched file is copied aside and the backup copied to a name beside the data file, both
// flushed to disk; then one rename puts the copy in the data file's place. A stop before it
// leaves the patched file under the name, after it the restored one.
void BackupRestore::Replace(DataFile &backup, const std::string &patchedCopy)
{
    const std::string staging = dataPath_ + ".restoring";
    bool kept = false;
    try {
        data_.CopyTo(patchedCopy);
        kept = true;
        RemoveFile(staging); // left by a restore that was stopped
        backup.CopyTo(staging);
        backup.CloseDataFile();
        data_.CloseDataFile();
        // A journal or log beside the file once it is closed belongs to another program's
        // connection, which would apply it to the restored file.
        for (const char *beside : {"-journal", "-wal"}) {
            if (PathExists(dataPath_ + beside))
                throw RunError(ErrNo::FileInUse, "Another program still has the data file open.");
        }
        ReplaceFile(staging, dataPath_);
    } catch (const RunError &) {
        RemoveFile(staging);
        if (kept)
            RemoveFile(patchedCopy);
        throw;
    }
    // The rename is done; a folder that will not flush cannot undo it.
    FlushToDisk(Utf8FromPath(PathFromUtf8(AbsolutePath(dataPath_)).parent_path()));
}

} // namespace

std::vector<std::string> BackupsOf(const std::string &dataPath)
{
    std::vector<std::string> backups;
    for (int number = 1;; ++number) {
        const std::string backup = WriteGuard::BackupPathFor(dataPath, number);
        if (!PathExists(backup))
            return backups;
        if (IsFile(backup))
            backups.push_back(backup);
    }
}

std::string PatchedCopyPathFor(const std::string &dataPath)
{
    return SiblingWithSuffix(dataPath, "-after-0613");
}

int RunRestore(Platform &given, LogFile &logFile)
{
    LoggedMessageBox messageBox(given.messageBox, &logFile);
    Platform platform = WithMessageBox(given, messageBox);
    // Start-up finds and opens the data file itself, also for a dry run.
    Platform finding = platform;
    finding.options.dryRun = false;
    ConsoleView view(platform.options.verbose, stdout, &logFile);
    ConsoleLog log(stdout, &logFile);
    PatchProgram program(finding, view, log);
    bool located = false;
    RunResult result;
    if (!RunUntrapped(platform.messageBox, BuildIdentity::ProgramTitle, [&] { located = program.Main(); })) {
        result = program.ResultFor(ResultOutcome::InternalFault);
    } else if (!located) {
        result = program.ResultFor(ResultOutcome::NoDataFile);
    } else {
        BackupRestore restore(platform, log, *program.OpenFile());
        ResultOutcome outcome = ResultOutcome::InternalFault;
        RunUntrapped(platform.messageBox, BuildIdentity::ProgramTitle, [&] { outcome = restore.Run(); });
        result = restore.Result(outcome);
    }
    log.Result(result);
    return result.exitStatus;
}
