#include "shell/PatchProgram.h"

#include "datafile/ChangeCount.h"
#include "edits/EditSession.h"
#include "edits/UpdateHistory.h"
#include "patch0613/ApplyPatch.h"
#include "shell/PatchView.h"
#include "shell/RunLog.h"

// Traps nothing: the guard, the script and the history report their own failures, and
// whatever else fails here is the program's unhandled failure.
void PatchProgram::ApplyClicked()
{
    EditSession session = editSession();
    applied_ = true;
    if (secureWrites())
        ApplyPatch(session, log_);
    view_.SetProgress(80);
    // The history tells that the patch is in the file, so only a run without a failure adds it.
    if (errors_.ErrorFlag())
        log_.record(QStringLiteral("history"), QStringLiteral("skipped after a failure"));
    else
        writeHistory(session);
    view_.SetProgress(90);
    ShowCompletion();
    view_.SetProgress(100);
    view_.SetApplyEnabled(false);
    view_.SetCancelExitToolTip(QStringLiteral("Exit Patch"));
    view_.SetCancelExitCaption(QStringLiteral("&Exit"));
}

// A dry run works on a copy of its own: it checks that copy but leaves nothing beside the file.
bool PatchProgram::secureWrites()
{
    // Without a data file the script reports that itself.
    if (!dataFile_)
        return true;
    const bool dryRun = platform_.options.dryRun;
    if (!writeGuard_.secure(*dataFile_, errors_, {!dryRun && !platform_.options.noBackup, !dryRun}))
        return false;
    if (!writeGuard_.backupPath().isEmpty()) {
        view_.SetBackupPath(writeGuard_.backupPath());
        log_.record(QStringLiteral("backup"), writeGuard_.backupPath());
    }
    return true;
}

// Called only after a run without failure, so the script had its data file.
void PatchProgram::writeHistory(EditSession &session)
{
    FailureCapture failure(session.errors);
    EditSession recorded{session.dataFile, failure, session.display};
    const ChangeCount changes(session.file());
    WriteUpdateHistory(recorded, UpdateRecord{platform_.today(), BuildIdentity::VersionMinor,
                                              BuildIdentity::VersionRevision, identity_.PatchName});
    if (failure.first())
        log_.historyFailed(*failure.first());
    else
        log_.historyStored(changes.counted() > 0);
}

// The outcome comes from ErrorFlag alone: any failure reported during the run means the
// patch was not applied, however much of it was written.
void PatchProgram::ShowCompletion()
{
    // Start-up may have failed before a data file existed; then there is nothing to close.
    if (dataFile_) {
        dataFile_->CloseDataFile();
        dataFile_.reset();
    }
    writeGuard_.release();
    if (errors_.ErrorFlag()) {
        view_.SetStatusText(QStringLiteral("Error in Orva Patch"));
        view_.SetReasonText(view_.ReasonText() + QStringLiteral("\r\nPatch was not applied."));
    } else {
        view_.SetCheck(PatchView::AppliedBox, 1);
        view_.SetReasonText(view_.ReasonText() + QStringLiteral("\r\nPatch applied successfully."));
        view_.SetStatusText(QStringLiteral("Done!"));
    }
}
