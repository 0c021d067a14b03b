#pragma once

#include "datafile/DataFile.h"
#include "patchengine/PatchDefinition.h"
#include "shell/ErrorReport.h"
#include "shell/log/ResultOutcome.h"
#include "shell/log/ResultRecord.h"
#include "shell/log/RunOutcome.h"
#include "shell/platform/Platform.h"
#include "shell/safeguards/WriteGuard.h"

#include <memory>
#include <string>

class PatchView;
class RunLog;
struct EditSession;

// The program's start-up and its two buttons, with the state they share for the whole run.
class PatchProgram {
public:
    PatchProgram(Platform platform, PatchView &view, RunLog &log);
    ~PatchProgram();

    // Start-up. False when no data file could be opened: the program must end at once.
    bool Main();
    // Apply: the whole patch, the history row and the completion report. With --check, the
    // same on the data file opened for reading only, where nothing is stored: what would
    // change is where the file differs from what the patch leaves.
    void ApplyClicked();
    // Cancel before a run, Exit after one.
    void CancelExitClicked();
    // Closes the data file, so that what was stored reaches the file itself, and lets the
    // patch's lock go: at the end of Apply, and when a failure nothing handles ends the run.
    void CloseDataFile();

    bool ErrorFlag() const { return errors_.ErrorFlag(); }
    int FailureCount() const { return errors_.FailureCount(); }
    // What the run came to so far: no data file, cancelled before Apply, or what Apply did.
    ResultOutcome Verdict() const;
    // The result of a run that came to outcome, with its exit status.
    RunResult ResultFor(ResultOutcome outcome) const;
    // The exit status of the run as it stands.
    int StatusAtExit() const { return ResultFor(Verdict()).exitStatus; }
    // Ends the log with the summary and the result record of a run that came to outcome;
    // returns its exit status.
    int EndLog(ResultOutcome outcome);
    // What Apply came to; empty before it.
    const RunOutcome &Outcome() const { return outcome_; }
    // The open data file; none before start-up found one and after Apply.
    DataFile *OpenFile() const { return dataFile_.get(); }

private:
    bool LocateDataFile();
    bool OpenDataFile(const std::string &path, std::string &reasons);
    void ReportInUse(const std::string &path);
    void ReportNoDriver();
    std::string NoDriverReason() const;
    bool SecureWrites();
    void WriteHistory(EditSession &session);
    void ShowCompletion();
    std::string VerdictText(ResultOutcome outcome) const;

    Platform platform_;
    PatchView &view_;
    RunLog &log_;
    ErrorReport errors_;
    const PatchDefinition &patch_ = ThisPatch();
    std::string settingDataPath_;
    std::string dataPath_; // the data file found, as the log names it; empty: none
    std::string reason_;  // the text under the progress box
    bool applied_ = false; // the Cancel button has become Exit
    bool fileInUse_ = false; // another program held the data file at start
    std::string noDriverFor_; // a data file there that no driver of the program's bitness opens
    std::string laterPatch_; // a later patch the history records after this one
    bool writeThroughLog_ = false;   // the patch's steps go through a write-ahead log
    bool keepWriteAheadLog_ = false; // the file had one before the patch
    RunOutcome outcome_;
    std::unique_ptr<DataFile> dataFile_;
    WriteGuard writeGuard_;
};
