#pragma once

#include <string>

// One patch at a time on a data file: a lock that only one program holds at once, whatever
// name reaches the file.
class LockFile {
public:
    enum class Outcome {
        Taken,
        HeldElsewhere, // another running program holds it
        CannotWrite,   // its folder cannot be written
    };

    virtual ~LockFile() = default;
    // Takes, without waiting, the lock file at path (beside the file, by the name that reached
    // it, so programs on other machines sharing the folder meet it) and the machine's lock for
    // the file's identity (named identityName, in a folder every program of the machine
    // reaches, so hard links meet it too). A lock left by a program that is gone is taken over.
    virtual Outcome Take(const std::string &path, const std::string &identityName) = 0;
    // Lets both go; nothing when none is held.
    virtual void Release() = 0;
};
