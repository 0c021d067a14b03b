#pragma once

#include "foundation/RunError.h"

#include <functional>

// The number of the RunError the action throws; 0 when it throws none.
inline qint32 failureNumber(const std::function<void()> &action)
{
    try {
        action();
    } catch (const RunError &error) {
        return error.number();
    }
    return 0;
}
