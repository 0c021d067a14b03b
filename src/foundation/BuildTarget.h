#pragma once

// Whether this is the Windows program's build: the Windows spellings of the options (/S, /log,
// /?) are understood and shown only there.
#ifdef _WIN32
inline constexpr bool BuiltForWindows = true;
#else
inline constexpr bool BuiltForWindows = false;
#endif
