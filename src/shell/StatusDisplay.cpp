/*
 * Rejects progress values outside 0 to 100 with an invalid-property error.
 */
#include "shell/StatusDisplay.h"

#include "shell/RunError.h"

void requireProgressValue(qint16 value)
{
    if (value < 0 || value > 100)
        throw invalidPropertyValue();
}
