#pragma once

#include <chrono>

// How long the program waits for a data file that another program holds before it tells the
// user to try again later.
inline constexpr std::chrono::milliseconds LockWait{5000};
