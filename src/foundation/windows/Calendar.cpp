/*
 * Splits a time_t into local or UTC calendar fields with the Microsoft _s functions, which take
 * the tm first.
 */
#include "foundation/Calendar.h"

std::tm LocalCalendarOf(std::time_t moment)
{
    std::tm calendar{};
    localtime_s(&calendar, &moment);
    return calendar;
}

std::tm UtcCalendarOf(std::time_t moment)
{
    std::tm calendar{};
    gmtime_s(&calendar, &moment);
    return calendar;
}
