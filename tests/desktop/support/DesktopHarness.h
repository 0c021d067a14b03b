#pragma once

#include "foundation/SystemLockFile.h"
#include "foundation/SystemTemporaryFolder.h"
#include "patchengine/PatchDefinition.h"
#include "shell/gui/DesktopSession.h"
#include "shell/gui/IniSettingsStore.h"
#include "shell/gui/PatchWindow.h"
#include "support/TestDoubles.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

// The program with its real window and platform services, started as from a temporary program
// folder with a private settings folder; only the message box answers and the program start
// are doubles.
class DesktopHarness {
public:
    explicit DesktopHarness(PatchWindow *window = nullptr);
    ~DesktopHarness();

    QString ProgramFolder() const;
    QString DataFileBesideProgram() const;
    // Builds the demo data file at a path (beside the program by default).
    QString CreateDemoFile(const QString &path = QString()) const;
    void SetDataPathSetting(const QString &path) const;
    QString SettingsFile() const;

    // What the program reaches, as from this program folder with those options.
    Platform PlatformFor(const ProgramOptions &options = {});
    // True when the window runs on after start-up.
    bool Start(const ProgramOptions &options = {});
    // The exit status start-up ended the program with; none while the window runs on.
    std::optional<int> EndedWith() const { return endedWith_; }

    PatchWindow &Window() { return *window_; }
    PatchProgram &Program() { return session_->Program(); }
    DesktopSession &Session() { return *session_; }

    QString StatusPanel(int number) const;
    QString PathBar() const;
    int Progress() const;
    bool Ticked(int box) const;
    // The text under the progress box, as the window shows it (line breaks as LF).
    QString ReasonText() const;
    QPushButton *ApplyButton() const;
    QPushButton *CancelExitButton() const;

    RecordingMessageBox messageBox;
    RecordingProgramStarter starter;
    // What Windows' registry would say of the Access driver of the other bitness.
    bool otherBitnessAccessDriver = false;

private:
    QTemporaryDir programDir_;
    QTemporaryDir configDir_;
    IniSettingsStore settings_;
    SystemLockFile lockFile_;
    SystemTemporaryFolder scratchFolder_{ThisPatch().fileName};
    std::unique_ptr<PatchWindow> ownWindow_;
    PatchWindow *window_;
    std::unique_ptr<DesktopSession> session_;
    std::optional<int> endedWith_;
};
