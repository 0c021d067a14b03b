#pragma once

#include "foundation/RunError.h"

#include <QString>

// Where an edit's trapped failure goes: shown with the place it happened, and remembered so
// the outcome of the whole run is failure. The shell decides how it is shown.
class FailureReport {
public:
    virtual ~FailureReport() = default;
    virtual void report(const RunError &error, const QString &place) = 0;
};
