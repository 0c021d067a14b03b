#pragma once

#include "shell/RunLog.h"

#include <cstdio>

// The log on standard output: one record per line, each beginning with a fixed word, and a
// summary line at the end. It counts what it records.
class ConsoleLog : public RunLog {
public:
    explicit ConsoleLog(std::FILE *out = stdout);

    void probabilitiesStored(bool changed) override;
    void panelStamped(const Patch0613::PanelStamp &stamp, bool changed) override;
    void taxonFound(const Patch0613::EditStep &step, TaxonID id) override;
    void taxonNotFound(const Patch0613::EditStep &step) override;
    void noteStored(const Patch0613::EditStep &step, TaxonID id, bool changed) override;
    void noteNotFound(const Patch0613::EditStep &step, TaxonID id) override;
    void stepFailed(const Patch0613::EditStep &step, const RunError &error) override;
    void stepUndone(const Patch0613::EditStep &step) override;
    void scriptFailed(const RunError &error) override;
    void dataFileOpened(const QString &path) override;
    void historyStored(bool added) override;
    void historyFailed(const RunError &error) override;
    void record(const QString &word, const QString &text) override;

    // "summary renamed R, notes written N, not found F, failed X, rows changed C: <outcome>"
    void summary(int failed, const QString &outcome);
    // Rows the run added or whose values it changed.
    int rowsChanged() const { return counts_.rowsChanged; }

private:
    struct Counts {
        int renamed = 0;
        int notesWritten = 0;
        int notFound = 0;
        int rowsChanged = 0;
    };

    // Called first by every step record: the counts before a new step are what its undoing
    // goes back to.
    void enterStep(const Patch0613::EditStep &step);
    void stepRecord(const Patch0613::EditStep &step, const QString &text);

    std::FILE *out_;
    Counts counts_;
    int currentStep_ = 0;
    Counts beforeStep_;
};
