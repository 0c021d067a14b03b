#pragma once

#include "shell/log/RunLog.h"

#include <cstdio>
#include <string>


class LogFile;

// The log: one record per line, each beginning with a fixed word, and the summary and the
// result record at the end; on standard output in a run without a window, and in the --log
// file in every run. Either may be null.
class ConsoleLog : public RunLog {
public:
    explicit ConsoleLog(std::FILE *out = stdout, LogFile *file = nullptr);

    void ProbabilitiesStored(bool changed) override;
    void PanelStamped(const StampOutcome &stamp) override;
    void StepDone(const StepOutcome &step) override;
    void ScriptFailed(const RunError &error) override;
    void DataFileOpened(const std::string &path) override;
    void BackupKept(const std::string &path) override;
    void BackupNone(const std::string &why) override;
    void PatchSkipped(const std::string &why) override;
    void HistorySkipped() override;
    void HistoryWritten(const HistoryResult &result) override;

    // "summary renamed R, notes written N, not found F, failed X, rows changed C: <verdict>",
    // the counts from what Apply came to.
    void Summary(const RunOutcome &outcome, int failed, const std::string &verdict) override;
    int Result(const RunResult &result) override;

    void Record(const std::string &word, const std::string &text);

private:
    void StepRecord(const EditStep &step, const std::string &text);
    // The note a result wrote, or found missing; nothing when it left the note untouched.
    void NoteRecord(const EditStep &step, const EditResult &result, TaxonID taxon);

    std::FILE *out_;
    LogFile *file_;
};
