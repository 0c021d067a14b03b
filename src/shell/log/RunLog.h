#pragma once

#include "edits/UpdateHistory.h"
#include "patchengine/PatchLog.h"

#include <string>

struct RunOutcome;
struct RunResult;

// The log of one run: the script's records and the shell's own.
class RunLog : public PatchLog {
public:
    // The data file the run works on, as the user named or the program found it.
    virtual void DataFileOpened(const std::string &path) = 0;
    // The copy made before the first write, or kept from an earlier run.
    virtual void BackupKept(const std::string &path) = 0;
    // No copy was made where one was asked for, and why.
    virtual void BackupNone(const std::string &why) = 0;
    // The steps were not run, and why.
    virtual void PatchSkipped(const std::string &why) = 0;
    // A failure was reported, so no history row is written.
    virtual void HistorySkipped() = 0;
    virtual void HistoryWritten(const HistoryResult &result) = 0;
    // The run's end: the counts of what Apply came to with the verdict in words, then the
    // result record, which is the log's last. Result returns the run's exit status: the
    // result's own, or ExitStatus::LogFailed for a run that succeeded but whose log file
    // failed (the record says why).
    virtual void Summary(const RunOutcome &outcome, int failed, const std::string &verdict) = 0;
    virtual int Result(const RunResult &result) = 0;
};
