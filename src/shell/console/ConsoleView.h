#pragma once

#include "shell/platform/PatchView.h"

#include <cstdio>
#include <string>

class LogFile;

// The patch window's place when no window is shown. Only when asked (--verbose), what it would
// display goes to the log, each line beginning with "window".
class ConsoleView : public PatchView {
public:
    explicit ConsoleView(bool verbose, std::FILE *out = stdout, LogFile *file = nullptr);

    void SetStatusText(const std::string &text) override;
    void SetPathText(const std::string &path) override;
    void SetProgress(std::int16_t value) override;
    void SetBackupPath(const std::string &path) override;
    void Show(const std::string &patchTitle, const std::string &patchDescription) override;
    void SetVersionText(const std::string &text) override;
    void SetCheck(int index, int value) override;
    void SetReasonText(const std::string &text) override;
    void SetApplyEnabled(bool) override {}
    void SetBusy(bool) override {}
    void SetCancelExitCaption(const std::string &) override {}
    void SetCancelExitToolTip(const std::string &) override {}
    void Close() override {}

private:
    void WriteLines(const std::string &text);

    bool verbose_;
    std::FILE *out_;
    LogFile *file_;
    std::string shownReason_; // written already
};
