#pragma once

#include "shell/RunLog.h"

#include <cstdio>
#include <string>

struct RunOutcome;

// The log on standard output: one record per line, each beginning with a fixed word, and a
// summary line at the end.
class ConsoleLog : public RunLog {
public:
    explicit ConsoleLog(std::FILE *out = stdout);

    void ProbabilitiesStored(bool changed) override;
    void PanelStamped(const StampOutcome &stamp) override;
    void StepDone(const StepOutcome &step) override;
    void ScriptFailed(const RunError &error) override;
    void DataFileOpened(const std::string &path) override;
    void BackupKept(const std::string &path) override;
    void HistorySkipped() override;
    void HistoryWritten(const HistoryResult &result) override;

    // "summary renamed R, notes written N, not found F, failed X, rows changed C: <verdict>",
    // the counts from what Apply came to.
    void Summary(const RunOutcome &outcome, int failed, const std::string &verdict);

private:
    void Record(const std::string &word, const std::string &text);
    void StepRecord(const Patch0613::EditStep &step, const std::string &text);
    // The note a result wrote, or found missing; nothing when it left the note untouched.
    void NoteRecord(const Patch0613::EditStep &step, const EditResult &result, TaxonID taxon);

    std::FILE *out_;
};
