#pragma once

#include "edits/FailureReport.h"
#include "foundation/RunError.h"

#include <string>

class MessageBox;

// The shared error report: shows a trapped failure with the place it happened and raises
// ErrorFlag, the one channel through which any failure reaches the completion report.
class ErrorReport : public FailureReport {
public:
    ErrorReport(MessageBox &messageBox, std::string boxTitle);

    void Report(const RunError &error, const std::string &place) override;
    // Never cleared once raised.
    bool ErrorFlag() const { return failureCount_ > 0; }
    int FailureCount() const { return failureCount_; }
    // The number of the first failure reported; 0 before any.
    std::int32_t FirstFailure() const { return firstFailure_; }

    static std::string MessageText(const RunError &error, const std::string &place);

private:
    MessageBox &messageBox_;
    std::string boxTitle_;
    int failureCount_ = 0;
    std::int32_t firstFailure_ = 0;
};
