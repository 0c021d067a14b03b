#pragma once

#include "foundation/RunError.h"

// Work asked of a recordset or data file that is closed.
inline RunError ObjectClosed()
{
    return RunError(ErrNo::ObjectClosed, "Operation is not allowed when the object is closed.");
}
