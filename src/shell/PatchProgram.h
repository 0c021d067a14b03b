#pragma once

#include "datafile/DataFile.h"
#include "shell/ErrorReport.h"
#include "shell/PatchIdentity.h"
#include "shell/Platform.h"
#include "shell/RunOutcome.h"
#include "shell/WriteGuard.h"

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
    // Apply: the whole patch, the history row and the completion report.
    void ApplyClicked();
    // Cancel before a run, Exit after one.
    void CancelExitClicked();

    bool ErrorFlag() const { return errors_.ErrorFlag(); }
    int FailureCount() const { return errors_.FailureCount(); }
    // ExitStatus::Applied before Apply and after a clean one, NotApplied after a failure.
    int StatusAtExit() const;
    // What Apply came to; empty before it.
    const RunOutcome &Outcome() const { return outcome_; }
    // The open data file; none before start-up found one and after Apply.
    DataFile *OpenFile() const { return dataFile_.get(); }

private:
    bool LocateDataFile();
    bool OpenDataFile(const std::string &path, std::string &reasons);
    void ReportInUse(const std::string &path);
    bool SecureWrites();
    void WriteHistory(EditSession &session);
    void ShowCompletion();

    Platform platform_;
    PatchView &view_;
    RunLog &log_;
    ErrorReport errors_;
    PatchIdentity identity_;
    std::string settingDataPath_;
    std::string reason_;  // the text under the progress box
    bool applied_ = false; // the Cancel button has become Exit
    bool fileInUse_ = false; // another program held the data file at start
    RunOutcome outcome_;
    std::unique_ptr<DataFile> dataFile_;
    WriteGuard writeGuard_;
};
