#pragma once

#include "shell/PatchView.h"

#include <QString>
#include <cstdio>

// The patch window's place when no window is shown. Only when asked (--verbose), what it would
// display goes to the log, each line beginning with "window".
class ConsoleView : public PatchView {
public:
    explicit ConsoleView(bool verbose, std::FILE *out = stdout);

    void SetStatusText(const QString &text) override;
    void SetPathText(const QString &path) override;
    void SetProgress(qint16 value) override;
    void SetBackupPath(const QString &path) override;
    void Show(const QString &patchTitle, const QString &patchDescription) override;
    void SetVersionText(const QString &text) override;
    void SetCheck(int index, int value) override;
    QString ReasonText() const override { return reason_; }
    void SetReasonText(const QString &text) override;
    void SetApplyEnabled(bool) override {}
    QString CancelExitCaption() const override { return cancelExitCaption_; }
    void SetCancelExitCaption(const QString &caption) override { cancelExitCaption_ = caption; }
    void SetCancelExitToolTip(const QString &) override {}
    void Close() override {}

private:
    void writeLines(const QString &text);

    bool verbose_;
    std::FILE *out_;
    QString reason_;
    QString cancelExitCaption_ = QStringLiteral("&Cancel");
};
