/*
 * Splits a time_t into local or UTC calendar fields with the reentrant POSIX calls.
 */
#include "foundation/Calendar.h"

std::tm LocalCalendarOf(std::time_t moment)
{
    std::tm calendar{};
    localtime_r(&moment, &calendar);
    return calendar;
}

std::tm UtcCalendarOf(std::time_t moment)
{
    std::tm calendar{};
    gmtime_r(&moment, &calendar);
    return calendar;
}
