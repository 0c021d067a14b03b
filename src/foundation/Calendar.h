#pragma once

#include <ctime>

// A moment on the calendar of this machine's time zone, and on the universal one.
std::tm LocalCalendarOf(std::time_t moment);
std::tm UtcCalendarOf(std::time_t moment);
