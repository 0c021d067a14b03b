#include "shell/PatchProgram.h"

#include "datafile/DataFileFormat.h"
#include "datafile/EngineError.h"
#include "edits/EditSession.h"
#include "edits/UpdateHistory.h"
#include "foundation/FilePath.h"
#include "patchengine/ApplyPatch.h"
#include "patchengine/PatchDefinition.h"
#include "shell/console/ConsoleOutput.h"
#include "shell/DataFileCandidates.h"
#include "shell/log/ExitStatus.h"
#include "shell/log/RunLog.h"
#include "shell/platform/MessageBox.h"
#include "shell/platform/PatchView.h"
#include "shell/platform/ProgramStarter.h"
#include "shell/platform/SettingsStore.h"
#include "shell/ProgramVersion.h"
#include "shell/safeguards/BackupSet.h"
#include "shell/safeguards/PatchHistory.h"
#include "shell/safeguards/ScratchCopy.h"

PatchProgram::PatchProgram(Platform platform, PatchView &view, RunLog &log)
    : platform_(std::move(platform)), view_(view), log_(log),
      errors_(platform_.messageBox, ThisPatch().title), writeGuard_(platform_.lockFile)
{
}

PatchProgram::~PatchProgram() = default;

bool PatchProgram::Main()
{
    bool located = true;
    try {
        reason_ = patch_.description;
        view_.Show(patch_.title, patch_.description);
        settingDataPath_ = platform_.settings.ReadValue("ORVA", "QLSData", "DataPath");
        located = LocateDataFile();
        if (fileInUse_) {
            ShowCompletion();
        } else if (located) {
            view_.SetCheck(PatchView::ConnectedBox, 1);
            view_.SetStatusText("Click Apply to apply the patch.");
        }
    } catch (const RunError &error) {
        errors_.Report(error, "Main Start Up");
    }
    // Apply without a connected data file could only fail.
    if (!dataFile_ || !dataFile_->IsOpen())
        view_.SetApplyEnabled(false);
    return located;
}

// Opens the data file at path. A file that is there but would not open deserves its reason
// where a person can read it: it is added to reasons, which go in the message box when no file
// opens (a windowed program has no console), else to standard error.
bool PatchProgram::OpenDataFile(const std::string &path, std::string &reasons)
{
    dataFile_->SetDataPath(path);
    dataFile_->OpenDataFile();
    if (dataFile_->IsOpen())
        return true;
    if (dataFile_->OpenFailureKind() == FailureKind::DriverMissing && noDriverFor_.empty())
        noDriverFor_ = path;
    const std::string reason = "\r\n" + NativeSeparators(path) + ": " + dataFile_->OpenFailure();
    if (PathExists(path) && reasons.find(reason) == std::string::npos)
        reasons += reason;
    return false;
}

bool PatchProgram::LocateDataFile()
{
    bool located = false;
    try {
        dataFile_ = std::make_unique<DataFile>();
        dataFile_->SetReadOnly(platform_.options.check);
        // The file named on the command line is the only one tried. Otherwise the one beside
        // the program, joined with the platform's own separator (the folder text is not
        // examined), then the setting's.
        const std::string &option = platform_.options.dataFile;
        const std::string named = option.empty() ? std::string() : NativeSeparators(AbsolutePath(option));
        std::string path = named.empty() ? DataFileBeside(platform_.programFolder) : named;
        std::string reasons;
        if (BackupSet::IsKeptBeside(named)) {
            // Patching a copy, a half-made copy or a lock would spend what keeps the original.
            platform_.messageBox.Show(NativeSeparators(named) + " is one of the files the patch keeps beside the data "
                                          "file (a copy, a half-made copy or a lock), not a data file; name the "
                                          "data file itself.",
                                      ThisPatch().title, MsgStyle::OkOnly);
            view_.SetPathText(named);
            return false;
        }
        located = OpenDataFile(path, reasons);
        if (!located && dataFile_->OpenFailureKind() == FailureKind::Locked) {
            // The file is there and is the one to patch: another program holds it.
            ReportInUse(path);
            return true;
        }
        if (!located && named.empty()) {
            path = settingDataPath_;
            located = OpenDataFile(path, reasons);
        }
        if (located) {
            if (!reasons.empty())
                WriteLine(stderr, reasons.substr(2));
            dataPath_ = path;
            log_.DataFileOpened(path);
            view_.SetVersionText(VersionText());
        } else if (!noDriverFor_.empty()) {
            dataFile_.reset();
            path = noDriverFor_;
            ReportNoDriver();
        } else {
            dataFile_.reset();
            platform_.messageBox.Show(
                "ORVA Patch failed to locate the ORVAData.mdb data file at "
                    + (named.empty() ? platform_.programFolder : named) + " ... the patch cannot update ORVA.\r\n"
                    + "Please be sure that ORVA is installed on this computer and the patch EXE is copied to "
                    + "the folder that contains the ORVA.EXE file. If you continue to experience problems, "
                      "contact Kestrun Technical Service."
                    + reasons,
                ThisPatch().title, MsgStyle::OkOnly);
        }
        view_.SetPathText(path);
    } catch (const RunError &error) {
        errors_.Report(error, "Initialization Connection to DataFile");
    }
    return located;
}

// A data file held by another program at start is the compendium open, not a missing
// installation: it is said so, and Apply has nothing to do.
void PatchProgram::ReportInUse(const std::string &path)
{
    fileInUse_ = true;
    dataPath_ = path;
    errors_.Report(DataFileInUse(dataFile_->OpenFailure()), "Nothing was written to " + NativeSeparators(path));
    dataFile_.reset();
    log_.DataFileOpened(path);
    view_.SetPathText(path);
}

namespace {

// The program's bitness, and that of the other build of it.
constexpr int ProgramBits = sizeof(void *) * 8;
constexpr int OtherBits = ProgramBits == 64 ? 32 : 64;
constexpr const char *OtherProgram = ProgramBits == 64 ? "x86" : "x64";

} // namespace

// For the result record: the driver this program needs, and the other program where the
// other bitness's driver is installed.
std::string PatchProgram::NoDriverReason() const
{
    const std::string missing = "no " + std::to_string(ProgramBits) + "-bit Microsoft Access ODBC driver is installed";
    if (!platform_.otherBitnessAccessDriver())
        return missing;
    return missing + "; the " + std::to_string(OtherBits) + "-bit one is: use the " + OtherProgram + " program";
}

// The data file is there, and this program cannot reach it: said so, for a technician, with
// the program that can where its driver is installed.
void PatchProgram::ReportNoDriver()
{
    const std::string needed = std::to_string(ProgramBits) + "-bit";
    const std::string other = std::to_string(OtherBits) + "-bit";
    std::string text = "ORVA Patch found the data file " + NativeSeparators(noDriverFor_)
        + " but cannot open it: this " + needed + " program needs the " + needed
        + " Microsoft Access ODBC driver, which is not installed on this computer. Nothing was changed.\r\n";
    text += platform_.otherBitnessAccessDriver()
        ? "The " + other + " Access driver is installed: use the " + OtherProgram + " program (the " + other + " "
            + ThisPatch().fileName + ".exe) instead."
        : std::string("Ask your administrator to install the Microsoft Access Database Engine (") + needed + ").";
    platform_.messageBox.Show(text, ThisPatch().title, MsgStyle::OkOnly);
}

// Traps nothing: the guard, the script and the history report their own failures, and
// whatever else fails here is the program's unhandled failure.
void PatchProgram::ApplyClicked()
{
    // Start-up has told the outcome already.
    if (fileInUse_)
        return;
    EditSession session{dataFile_.get(), errors_, view_};
    applied_ = true;
    view_.SetBusy(true);
    view_.SetStatusText("Checking the data file…");
    if (SecureWrites()) {
        // A later patch may have written over this one's rows: running it again would undo that.
        outcome_.pastPatch = !laterPatch_.empty();
        if (outcome_.pastPatch) {
            log_.PatchSkipped("the update history records " + laterPatch_ + " after " + patch_.name);
        } else {
            view_.SetStatusText("Applying the patch…");
            if (writeThroughLog_)
                dataFile_->WriteThroughLog(keepWriteAheadLog_);
            outcome_.report = ApplyPatch(session, log_, patch_.script);
        }
    }
    // After a failure the progress bar stays where the run stopped.
    const auto progress = [this](std::int16_t value) {
        if (!errors_.ErrorFlag())
            view_.SetProgress(value);
    };
    progress(80);
    // The history tells that the patch is in the file, so only a run without a failure adds it.
    if (errors_.ErrorFlag())
        log_.HistorySkipped();
    else if (!outcome_.pastPatch)
        WriteHistory(session);
    progress(90);
    ShowCompletion();
    progress(100);
    view_.SetBusy(false);
    view_.SetApplyEnabled(false);
    view_.SetCancelExitToolTip("Exit Patch");
    view_.SetCancelExitCaption("&Exit");
}

// A dry run secures the data file as the real run does, so it fails where the real run would,
// and then patches a copy of its own: it leaves nothing beside the file.
bool PatchProgram::SecureWrites()
{
    // Without a data file the script reports that itself.
    if (!dataFile_)
        return true;
    // A check writes nothing: it needs no lock, no checks and no copy, only the history.
    if (platform_.options.check) {
        try {
            laterPatch_ = ReadPatchHistory(*dataFile_, patch_.name).laterPatch;
        } catch (const RunError &error) {
            errors_.Report(error, "Nothing was written to " + NativeSeparators(dataFile_->DataPath()));
            return false;
        }
        return true;
    }
    const bool dryRun = platform_.options.dryRun;
    if (!writeGuard_.Secure(*dataFile_, errors_, {!dryRun && !platform_.options.noBackup}))
        return false;
    laterPatch_ = writeGuard_.LaterPatch();
    // The journal the file had before the patch is its copy's: a run stopped amid the steps,
    // or after its history record, leaves the file with the write-ahead log it wrote through.
    const bool fileInLog = KeepsWriteAheadLog(dataFile_->DataPath());
    keepWriteAheadLog_ = writeGuard_.BackupPath().empty() ? fileInLog : KeepsWriteAheadLog(writeGuard_.BackupPath());
    // A file that holds the patch already is written only where a row was changed back: its
    // journal is left as it is, so that a run which changes nothing leaves every byte, unless
    // a stopped run left it in the log.
    writeThroughLog_ = !writeGuard_.HistoryNamesPatch() || (fileInLog && !keepWriteAheadLog_);
    if (!writeGuard_.BackupPath().empty()) {
        outcome_.backupPath = writeGuard_.BackupPath();
        view_.SetBackupPath(outcome_.backupPath);
        log_.BackupKept(outcome_.backupPath);
    } else if (!writeGuard_.NoBackupReason().empty()) {
        log_.BackupNone(writeGuard_.NoBackupReason());
    }
    if (!dryRun)
        return true;
    const std::string dataPath = dataFile_->DataPath();
    try {
        SwitchToScratchCopy(*dataFile_, platform_.scratchFolder);
    } catch (const RunError &error) {
        writeGuard_.Release();
        errors_.Report(error, "Nothing was written to " + NativeSeparators(dataPath));
        return false;
    }
    return true;
}

// Called only after a run without failure, so the script had its data file.
void PatchProgram::WriteHistory(EditSession &session)
{
    const HistoryResult result = WriteUpdateHistory(
        session, UpdateRecord{platform_.today(), patch_.version.minor, patch_.version.revision, patch_.name});
    outcome_.historyAdded = result.outcome == HistoryResult::Outcome::Added;
    outcome_.historyPresent = result.outcome == HistoryResult::Outcome::Present;
    log_.HistoryWritten(result);
}

// The outcome comes from ErrorFlag alone: any failure reported during the run means the
// patch was not applied, however much of it was written.
void PatchProgram::ShowCompletion()
{
    CloseDataFile();
    if (errors_.ErrorFlag()) {
        view_.SetStatusText("Error in Orva Patch");
        reason_ += "\r\nPatch was not applied.";
        view_.SetReasonText(reason_);
    } else {
        view_.SetCheck(PatchView::AppliedBox, 1);
        const ResultOutcome done = outcome_.AlreadyApplied() ? ResultOutcome::AlreadyApplied : ResultOutcome::Applied;
        reason_ += "\r\n" + VerdictText(platform_.options.check ? Verdict() : done);
        if (!writeGuard_.BackupPath().empty())
            reason_ += "\r\nThe data file as it was before the patch: " + writeGuard_.BackupPath();
        view_.SetReasonText(reason_);
        view_.SetStatusText("Done!");
    }
}

void PatchProgram::CancelExitClicked()
{
    try {
        if (applied_) {
            const int answer = platform_.messageBox.Show("Would you like to start ORVA now?", "ORVA Update",
                                                         MsgStyle::YesNo);
            if (answer == MsgAnswer::Yes)
                platform_.programStarter.Start("ORVA.exe", WindowStyle::MinimizedFocus);
        }
    } catch (const RunError &) {
        platform_.messageBox.Show("Could not find ORVA... please select from your Program Files menu",
                                  ThisPatch().title, MsgStyle::OkOnly);
    }
    view_.Close();
}

ResultOutcome PatchProgram::Verdict() const
{
    if (dataPath_.empty())
        return noDriverFor_.empty() ? ResultOutcome::NoDataFile : ResultOutcome::NoDriver;
    if (!applied_ && !fileInUse_)
        return ResultOutcome::Cancelled;
    if (errors_.ErrorFlag())
        return ResultOutcome::NotApplied;
    if (platform_.options.check)
        return outcome_.RowsChanged() > 0 ? ResultOutcome::NotPatched : ResultOutcome::Patched;
    if (platform_.options.dryRun)
        return outcome_.RowsChanged() > 0 ? ResultOutcome::WouldChange : ResultOutcome::NothingToDo;
    return outcome_.AlreadyApplied() ? ResultOutcome::AlreadyApplied : ResultOutcome::Applied;
}

RunResult PatchProgram::ResultFor(ResultOutcome outcome) const
{
    RunResult result{outcome, ExitStatusFor(outcome, errors_.FirstFailure()), outcome_.RowsChanged(),
                     errors_.FailureCount(), outcome_.backupPath, dataPath_};
    if (outcome == ResultOutcome::Patched || outcome == ResultOutcome::NotPatched)
        result.differing = outcome_.ChangedPlaces();
    if (outcome == ResultOutcome::NoDriver) {
        result.dataFile = noDriverFor_;
        result.reason = NoDriverReason();
    }
    return result;
}

std::string PatchProgram::VerdictText(ResultOutcome outcome) const
{
    const bool dryRun = platform_.options.dryRun;
    switch (outcome) {
    case ResultOutcome::Applied:
        return "Patch applied successfully.";
    case ResultOutcome::AlreadyApplied:
        return std::string(patch_.name) + " was already applied; nothing was changed.";
    case ResultOutcome::NotApplied:
        return dryRun ? "Dry run: a failure was reported; the patch would not apply." : "Patch was not applied.";
    case ResultOutcome::WouldChange:
        return "Dry run: the patch would change the data file; nothing was written.";
    case ResultOutcome::NothingToDo:
        return "Dry run: nothing would change.";
    case ResultOutcome::Patched:
        return "Check: the data file is at " + std::string(patch_.name) + "; nothing was written.";
    case ResultOutcome::NotPatched:
        return "Check: the data file is not at " + std::string(patch_.name) + "; nothing was written.";
    case ResultOutcome::NoDataFile:
        return "No data file could be opened.";
    case ResultOutcome::NoDriver:
        return "No driver of this program's bitness opens the data file.";
    case ResultOutcome::Cancelled:
        return "The window was closed before Apply.";
    case ResultOutcome::Restored:
    case ResultOutcome::AlreadyRestored:
    case ResultOutcome::Usage:
    case ResultOutcome::NoDisplay:
    case ResultOutcome::InternalFault:
        break;
    }
    return "A failure nothing handles ended the program.";
}

void PatchProgram::CloseDataFile()
{
    // Start-up may have failed before a data file existed; then there is nothing to close.
    if (dataFile_) {
        dataFile_->CloseDataFile();
        dataFile_.reset();
    }
    writeGuard_.Release();
}

int PatchProgram::EndLog(ResultOutcome outcome)
{
    log_.Summary(outcome_, errors_.FailureCount(), VerdictText(outcome));
    return log_.Result(ResultFor(outcome));
}
