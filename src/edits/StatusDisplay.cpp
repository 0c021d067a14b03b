/*
 * Throws InvalidPropertyValue's error for progress values outside 0 to 100.
 */
#include "edits/StatusDisplay.h"

#include "foundation/RunError.h"

void RequireProgressValue(std::int16_t value)
{
    if (value < 0 || value > 100)
        throw InvalidPropertyValue();
}
