#pragma once

#include "edits/UpdateHistory.h"
#include "patch0613/PatchLog.h"

#include <string>

// The log of one run: the script's records and the shell's own.
class RunLog : public PatchLog {
public:
    // The data file the run works on, as the user named or the program found it.
    virtual void DataFileOpened(const std::string &path) = 0;
    // The copy made before the first write, or kept from an earlier run.
    virtual void BackupKept(const std::string &path) = 0;
    // A failure was reported, so no history row is written.
    virtual void HistorySkipped() = 0;
    virtual void HistoryWritten(const HistoryResult &result) = 0;
};

// The window's: it shows the outcome and keeps no log.
class NoRunLog : public RunLog {
public:
    void ProbabilitiesStored(bool) override {}
    void PanelStamped(const StampOutcome &) override {}
    void StepDone(const StepOutcome &) override {}
    void ScriptFailed(const RunError &) override {}
    void DataFileOpened(const std::string &) override {}
    void BackupKept(const std::string &) override {}
    void HistorySkipped() override {}
    void HistoryWritten(const HistoryResult &) override {}
};
