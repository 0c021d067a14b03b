#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A fixture that cannot be made or read ends the test program: the fixture itself is wrong.
[[noreturn]] inline void FixtureFailure(const std::string &what, const std::string &detail)
{
    std::fprintf(stderr, "fixture: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}
