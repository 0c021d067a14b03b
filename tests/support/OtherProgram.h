#pragma once

#include <memory>
#include <string>

// Another program's connection to a data file, holding a lock on it while it lives: the
// write lock and every read (Exclusive), the write lock alone, which lets readers on
// (Writing), or only a read, which keeps writers from storing (Reading).
class OtherProgram {
public:
    enum class Lock { Exclusive, Writing, Reading };

    // Waits for the lock as long as a write would (five seconds); ends the test program when
    // it cannot be had.
    OtherProgram(const std::string &path, Lock lock);
    ~OtherProgram();
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Null when someone else holds the file at this moment.
    static std::unique_ptr<OtherProgram> TakeAtOnce(const std::string &path, Lock lock);

private:
    // Through SQLite's C API.
    struct Connection;

    OtherProgram();
    bool Take(const std::string &path, Lock lock, int waitMilliseconds);
    std::string Failure() const;
    static const char *TakingStatement(Lock lock);

    std::unique_ptr<Connection> connection_;
};
