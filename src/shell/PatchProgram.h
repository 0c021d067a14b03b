#pragma once

#include "datafile/DataFile.h"
#include "shell/ErrorReport.h"
#include "shell/PatchIdentity.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class MessageBox;
class PatchView;
class ProgramStarter;
class SettingsStore;
struct EditSession;

// What the program reaches of its platform.
struct Platform {
    MessageBox &messageBox;
    ProgramStarter &programStarter;
    SettingsStore &settings;
    QString programFolder;                 // the folder of the running program, native separators
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};

// The program's start-up and its two buttons, with the state they share for the whole run.
class PatchProgram {
public:
    PatchProgram(Platform platform, PatchView &view);
    ~PatchProgram();

    // Start-up. False when no data file could be opened: the program must end at once.
    bool Main();
    // Apply: the whole patch, the history row and the completion report.
    void ApplyClicked();
    // Cancel before a run, Exit after one.
    void CancelExitClicked();

    bool ErrorFlag() const { return errors_.ErrorFlag(); }
    DataFile *dataFile() const { return dataFile_.get(); }

private:
    void ReadDataPathSetting();
    bool LocateDataFile();
    void ShowCompletion();
    EditSession editSession();

    Platform platform_;
    PatchView &view_;
    ErrorReport errors_;
    PatchIdentity identity_;
    QString settingDataPath_;
    std::unique_ptr<DataFile> dataFile_;
};
