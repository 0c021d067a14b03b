#pragma once

#include "foundation/Value.h"

#include <string>
#include <vector>

// A connection of the tests' own to a SQLite data file through the ODBC driver manager, where
// the tests run as a Windows program and have no SQLite of their own: the same route, and so
// the same locks, as the program's. Any failure ends the test program.
class FixtureConnection {
public:
    // Waits up to waitMilliseconds for a lock another connection holds.
    FixtureConnection(const std::string &path, int waitMilliseconds);
    ~FixtureConnection();
    FixtureConnection(const FixtureConnection &) = delete;
    FixtureConnection &operator=(const FixtureConnection &) = delete;

    // False when the connection or the statements fail; the failure's text in Failure().
    bool IsOpen() const { return failure_.empty(); }
    // Runs the statements one by one (the driver takes one at a time); false at the first
    // that fails.
    bool Execute(const std::string &sql);
    // Every row of one statement, each value by the kind the driver reports for its column.
    std::vector<std::vector<Value>> Query(const std::string &sql);
    const std::string &Failure() const { return failure_; }

private:
    void *environment_ = nullptr;
    void *connection_ = nullptr;
    std::string failure_;
};
