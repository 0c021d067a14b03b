#pragma once

#include "datafile/DataFile.h"
#include "shell/ErrorReport.h"
#include "shell/PatchIdentity.h"
#include "shell/ProgramOptions.h"
#include "shell/ScratchCopy.h"
#include "shell/WriteGuard.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class MessageBox;
class PatchView;
class ProgramStarter;
class RunLog;
class SettingsStore;
struct EditSession;

// What the program reaches of its platform.
struct Platform {
    MessageBox &messageBox;
    ProgramStarter &programStarter;
    SettingsStore &settings;
    QString programFolder;                 // the folder of the running program, native separators
    ProgramOptions options = {};           // the command line's
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};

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
    int failureCount() const { return errors_.failureCount(); }
    // ExitStatus::Applied before Apply and after a clean one, NotApplied after a failure.
    int exitStatus() const;
    DataFile *dataFile() const { return dataFile_.get(); }

private:
    void ReadDataPathSetting();
    bool LocateDataFile();
    bool openDataFile(const QString &path, QString &reasons);
    bool secureWrites();
    void writeHistory(EditSession &session);
    void ShowCompletion();
    EditSession editSession();

    Platform platform_;
    PatchView &view_;
    RunLog &log_;
    ErrorReport errors_;
    PatchIdentity identity_;
    QString settingDataPath_;
    bool applied_ = false;
    ScratchCopy scratch_; // outlives the data file opened from it
    std::unique_ptr<DataFile> dataFile_;
    WriteGuard writeGuard_;
};
