/*
 * Builds today's date from the local calendar fields of the clock's current time.
 */
#include "shell/platform/Today.h"

#include "foundation/Calendar.h"

#include <ctime>

DateTime Today()
{
    const std::tm local = LocalCalendarOf(std::time(nullptr));
    DateTime today;
    // std::tm counts years from 1900 and months from 0, so tm_mon 0 becomes month 1.
    today.year = local.tm_year + 1900;
    today.month = local.tm_mon + 1;
    today.day = local.tm_mday;
    return today;
}
