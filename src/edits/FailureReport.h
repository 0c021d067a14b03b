#pragma once

#include "foundation/RunError.h"

#include <string>

// Where an edit's trapped failure goes: shown with the place it happened, and remembered so
// the outcome of the whole run is failure. The shell decides how it is shown.
class FailureReport {
public:
    virtual ~FailureReport() = default;
    virtual void Report(const RunError &error, const std::string &place) = 0;
};
