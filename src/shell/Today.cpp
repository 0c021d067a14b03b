/*
 * Returns today's local calendar date as a DateTime, without the time of day.
 */
#include "shell/Today.h"

#include <ctime>

DateTime Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    DateTime today;
    // tm counts years from 1900 and months from 0, so both are shifted.
    today.year = local.tm_year + 1900;
    today.month = local.tm_mon + 1;
    today.day = local.tm_mday;
    return today;
}
