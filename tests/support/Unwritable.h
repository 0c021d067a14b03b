#pragma once

#include <string>

// A file or folder that cannot be written while this lives: it loses its write permission, and
// where the tests run as root, whom Wine lets write anyway, it is made immutable too. Linux
// only. Ends the test program when the file system keeps no immutable attribute.
class Unwritable {
public:
    explicit Unwritable(std::string path);
    ~Unwritable();
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;

private:
    std::string path_;
    unsigned mode_;
};
