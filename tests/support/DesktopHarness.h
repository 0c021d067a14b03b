#pragma once

#include "shell/UserSettingsStore.h"
#include "shell/gui/DesktopSession.h"
#include "shell/gui/PatchWindow.h"
#include "support/TestDoubles.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

// The program with its real window, started as from a temporary program folder with a private
// settings folder; only the message box answers and the program start are doubles.
class DesktopHarness {
public:
    explicit DesktopHarness(PatchWindow *window = nullptr);
    ~DesktopHarness();

    QString programFolder() const;
    QString dataFileBesideProgram() const;
    // Builds the demo data file at a path (beside the program by default).
    QString createDemoFile(const QString &path = QString()) const;
    void setDataPathSetting(const QString &path) const;
    QString settingsFile() const;

    // What the program reaches, as from this program folder with those options.
    Platform platform(const ProgramOptions &options = {});
    // True when the window runs on after start-up.
    bool start(const ProgramOptions &options = {});
    // The exit status start-up ended the program with; none while the window runs on.
    std::optional<int> endedWith() const { return endedWith_; }

    PatchWindow &window() { return *window_; }
    PatchProgram &program() { return session_->program(); }
    DesktopSession &session() { return *session_; }

    QString statusPanel(int number) const;
    QString pathBar() const;
    int progress() const;
    bool ticked(int box) const;
    QString reasonText() const;
    QPushButton *applyButton() const;
    QPushButton *cancelExitButton() const;

    RecordingMessageBox messageBox;
    RecordingProgramStarter starter;

private:
    QTemporaryDir programDir_;
    QTemporaryDir configDir_;
    UserSettingsStore settings_;
    std::unique_ptr<PatchWindow> ownWindow_;
    PatchWindow *window_;
    std::unique_ptr<DesktopSession> session_;
    std::optional<int> endedWith_;
};
