#pragma once

#include "patch0613/PatchLog.h"

#include <QString>

// The log of one run: the script's records and the shell's own.
class RunLog : public PatchLog {
public:
    // The data file the run works on, as the user named or the program found it.
    virtual void dataFileOpened(const QString &path) = 0;
    // The history row was added, or the last row already named this patch.
    virtual void historyStored(bool added) = 0;
    virtual void historyFailed(const RunError &error) = 0;
    // Any other record: its fixed first word, then the rest of its line.
    virtual void record(const QString &word, const QString &text) = 0;
};

// The window's: it shows the outcome and keeps no log.
class NoRunLog : public RunLog {
public:
    void probabilitiesStored(bool) override {}
    void panelStamped(const Patch0613::PanelStamp &, bool) override {}
    void taxonFound(const Patch0613::EditStep &, TaxonID) override {}
    void taxonNotFound(const Patch0613::EditStep &) override {}
    void noteStored(const Patch0613::EditStep &, TaxonID, bool) override {}
    void noteNotFound(const Patch0613::EditStep &, TaxonID) override {}
    void stepFailed(const Patch0613::EditStep &, const RunError &) override {}
    void stepUndone(const Patch0613::EditStep &) override {}
    void scriptFailed(const RunError &) override {}
    void dataFileOpened(const QString &) override {}
    void historyStored(bool) override {}
    void historyFailed(const RunError &) override {}
    void record(const QString &, const QString &) override {}
};
