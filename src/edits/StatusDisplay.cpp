#include "edits/StatusDisplay.h"

#include "foundation/RunError.h"

void requireProgressValue(qint16 value)
{
    if (value < 0 || value > 100)
        throw invalidPropertyValue();
}
