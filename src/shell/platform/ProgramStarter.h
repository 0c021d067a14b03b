#pragma once

#include <string>

// Starts another program by file name, the way the platform's shell would.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Throws RunError when the program cannot be found or started.
    virtual void Start(const std::string &fileName, int windowStyle) = 0;
};

namespace WindowStyle {
inline constexpr int MinimizedFocus = 2;
}
