#include "shell/restore/RestoreRun.h"

#include "datafile/DataFile.h"
#include "foundation/FileOperations.h"
#include "foundation/FilePath.h"
#include "patchengine/PatchDefinition.h"
#include "shell/console/ConsoleView.h"
#include "shell/ErrorReport.h"
#include "shell/log/ConsoleLog.h"
#include "shell/log/ExitStatus.h"
#include "shell/log/LoggedMessageBox.h"
#include "shell/log/RecordValue.h"
#include "shell/PatchProgram.h"
#include "shell/platform/MessageBox.h"
#include "shell/safeguards/BackupSet.h"
#include "shell/safeguards/OpenCopy.h"
#include "shell/safeguards/WriteGuard.h"
#include "shell/UnhandledFailure.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// One restore of the data file that start-up found and opened.
class BackupRestore {
public:
    BackupRestore(Platform &platform, ConsoleLog &log, DataFile &data)
        : platform_(platform), log_(log), data_(data), dataPath_(data.DataPath()),
          set_(dataPath_), errors_(platform.messageBox, ThisPatch().title),
          guard_(platform.lockFile)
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
    void Replace(const std::string &backupPath, bool patchedKept);

    Platform &platform_;
    ConsoleLog &log_;
    DataFile &data_;
    const std::string dataPath_;
    const BackupSet set_;
    ErrorReport errors_;
    WriteGuard guard_;
    std::string backupPath_;
    bool refused_ = false;
};

ResultOutcome BackupRestore::Refused(const std::string &why)
{
    refused_ = true;
    log_.Record("restore", "refused " + RecordValue(why));
    platform_.messageBox.Show("The backup copy " + backupPath_ + " cannot be restored: " + why + "\r\nNothing was written to "
                                  + NativeSeparators(dataPath_),
                              ThisPatch().title, MsgStyle::Critical);
    return ResultOutcome::NotApplied;
}

ResultOutcome BackupRestore::Run()
{
    if (set_.CopyPathsInUse().empty()) {
        log_.Record("restore", "no-backup " + RecordValue(set_.CopyPath()));
        platform_.messageBox.Show("There is no backup copy " + set_.CopyPath() + " to restore.",
                                  ThisPatch().title, MsgStyle::OkOnly);
        return ResultOutcome::NoDataFile;
    }
    // The copy that holds the original is the first that is this data file from before the
    // patch; when none is, the first one's objection is told.
    std::string objection;
    backupPath_ = set_.CopyFromBefore(data_, &objection);
    if (backupPath_.empty()) {
        backupPath_ = set_.CopyPath();
        log_.Record("backup", RecordValue(backupPath_));
        return Refused(objection);
    }
    log_.Record("backup", RecordValue(backupPath_));
    // A restore that ran to its rename, or a file never patched since, needs nothing more.
    if (set_.HoldsSameRows(data_, backupPath_)) {
        log_.Record("restore", "already-restored " + RecordValue(set_.RealPath()));
        return ResultOutcome::AlreadyRestored;
    }
    // What a stopped restore kept of the patched file is this file: it is kept, not copied again.
    const std::string patchedCopy = set_.PatchedCopyPath();
    const bool patchedKept = PathExists(patchedCopy) && set_.HoldsSameRows(data_, patchedCopy);
    if (PathExists(patchedCopy) && !patchedKept)
        return Refused("a file " + patchedCopy + " stands where the patched file would be kept; move it away first.");
    const bool dryRun = platform_.options.dryRun;
    if (!guard_.Secure(data_, errors_, {false}))
        return ResultOutcome::NotApplied;
    if (dryRun) {
        guard_.Release();
        log_.Record("restore", "would-keep " + RecordValue(patchedCopy));
        log_.Record("restore", "would-replace " + RecordValue(set_.RealPath()));
        return ResultOutcome::WouldChange;
    }
    try {
        Replace(backupPath_, patchedKept);
    } catch (const RunError &error) {
        guard_.Release();
        errors_.Report(error, "Nothing was written to " + NativeSeparators(dataPath_));
        return ResultOutcome::NotApplied;
    }
    guard_.Release();
    log_.Record("restore", "kept " + RecordValue(patchedCopy));
    log_.Record("restore", "replaced " + RecordValue(set_.RealPath()));
    return ResultOutcome::Restored;
}

// The patched file is copied aside and the backup copied to a name beside the data file, both
// flushed to disk; then one rename puts the copy in the real file's place (never a link's). A
// stop before it leaves the patched file under the name, after it the restored one; what a
// stop leaves beside it (the patched file kept, a half-made copy) the next restore completes.
void BackupRestore::Replace(const std::string &backupPath, bool patchedKept)
{
    const std::string realPath = set_.RealPath();
    const std::string staging = set_.RestoringPath();
    const std::string patchedCopy = set_.PatchedCopyPath();
    bool kept = false;
    try {
        if (!patchedKept) {
            data_.CopyTo(patchedCopy);
            kept = true;
        }
        RemoveFile(staging); // left by a restore that was stopped
        DataFile backup;
        OpenCopy(backup, backupPath, "The backup copy " + backupPath);
        backup.CopyTo(staging);
        backup.CloseDataFile();
        data_.CloseDataFile();
        // A journal or log beside the file once it is closed belongs to another program's
        // connection, which would apply it to the restored file.
        for (const char *beside : {"-journal", "-wal"}) {
            if (PathExists(realPath + beside))
                throw RunError(ErrNo::FileInUse, "Another program still has the data file open.");
        }
        if (const FileRefusal refused = RenameOver(staging, realPath))
            throw RunError(refused.number, "The data file could not be replaced by the backup (" + refused.reason + ").");
    } catch (const RunError &) {
        RemoveFile(staging);
        if (kept)
            RemoveFile(patchedCopy);
        throw;
    }
    // The rename is done; a folder that will not flush cannot undo it.
    FlushToDisk(Utf8FromPath(PathFromUtf8(realPath).parent_path()));
}

} // namespace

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
    if (!RunUntrapped(platform.messageBox, ThisPatch().title, [&] { located = program.Main(); })) {
        result = program.ResultFor(ResultOutcome::InternalFault);
    } else if (!located) {
        result = program.ResultFor(program.Verdict());
    } else {
        BackupRestore restore(platform, log, *program.OpenFile());
        ResultOutcome outcome = ResultOutcome::InternalFault;
        RunUntrapped(platform.messageBox, ThisPatch().title, [&] { outcome = restore.Run(); });
        result = restore.Result(outcome);
    }
    return log.Result(result);
}
