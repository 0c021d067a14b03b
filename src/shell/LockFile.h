#pragma once

#include <string>

// One patch at a time on a data file: a lock file that only one program holds at once.
class LockFile {
public:
    enum class Outcome {
        Taken,
        HeldElsewhere, // another running program holds it
        CannotWrite,   // its folder cannot be written
    };

    virtual ~LockFile() = default;
    // Takes the lock file at path without waiting. A lock left by a program that is gone is
    // taken over.
    virtual Outcome Take(const std::string &path) = 0;
    // Lets it go; nothing when none is held.
    virtual void Release() = 0;
};
