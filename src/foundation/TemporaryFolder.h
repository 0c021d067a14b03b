#pragma once

#include <string>

// A folder of the program's own under the system's temporary folder, removed with everything
// in it when the object goes.
class TemporaryFolder {
public:
    virtual ~TemporaryFolder() = default;
    // The folder's path, made on first use; empty when none can be made, with Failure()
    // telling why.
    virtual std::string Path() = 0;
    virtual std::string Failure() const = 0;
};
