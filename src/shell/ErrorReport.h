#pragma once

#include "edits/FailureReport.h"
#include "foundation/RunError.h"

#include <QString>

class MessageBox;

// The shared error report: shows a trapped failure with the place it happened and raises
// ErrorFlag, the one channel through which any failure reaches the completion report.
class ErrorReport : public FailureReport {
public:
    ErrorReport(MessageBox &messageBox, QString boxTitle);

    void report(const RunError &error, const QString &place) override;
    // Never cleared once raised.
    bool ErrorFlag() const { return failureCount_ > 0; }
    int failureCount() const { return failureCount_; }

    static QString messageText(const RunError &error, const QString &place);

private:
    MessageBox &messageBox_;
    QString boxTitle_;
    int failureCount_ = 0;
};
