/*
 * Builds run-time errors, composing the shown text once, e.g. "Error 380: Invalid property value".
 */
#include "foundation/RunError.h"

RunError::RunError(std::int32_t number, std::string description)
    : number_(number), description_(std::move(description)),
      what_("Error " + std::to_string(number_) + ": " + description_)
{
}

RunError InvalidPropertyValue()
{
    return RunError(ErrNo::InvalidPropertyValue, "Invalid property value");
}
