#pragma once

#include "foundation/RunError.h"

#include <QString>
#include <optional>

// Where an edit's trapped failure goes: shown with the place it happened, and remembered so
// the outcome of the whole run is failure. The shell decides how it is shown.
class FailureReport {
public:
    virtual ~FailureReport() = default;
    virtual void report(const RunError &error, const QString &place) = 0;
};

// Passes every failure on and keeps the first, so a caller can tell what one call met.
class FailureCapture : public FailureReport {
public:
    explicit FailureCapture(FailureReport &next) : next_(next) {}

    void report(const RunError &error, const QString &place) override
    {
        if (!first_)
            first_ = error;
        next_.report(error, place);
    }
    const std::optional<RunError> &first() const { return first_; }

private:
    FailureReport &next_;
    std::optional<RunError> first_;
};
