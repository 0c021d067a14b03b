/*
 * Holds the lock through SQLite's C API directly. The destructor rolls back and closes, which
 * releases the lock.
 */
#include "support/OtherProgram.h"

#include <sqlite3.h>

struct OtherProgram::Connection {
    sqlite3 *db = nullptr;
};

OtherProgram::OtherProgram() : connection_(std::make_unique<Connection>()) {}

OtherProgram::~OtherProgram()
{
    // Rolling back first ends the transaction that holds the lock; closing then frees the handle.
    sqlite3_exec(connection_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(connection_->db);
}

bool OtherProgram::Take(const std::string &path, Lock lock, int waitMilliseconds)
{
    // Without SQLITE_OPEN_CREATE, a missing file fails here instead of being created empty.
    if (sqlite3_open_v2(path.c_str(), &connection_->db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    // SQLite retries a busy lock for this many milliseconds; with 0 the BEGIN fails at once when
    // the file is busy.
    sqlite3_busy_timeout(connection_->db, waitMilliseconds);
    return sqlite3_exec(connection_->db, TakingStatement(lock), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string OtherProgram::Failure() const
{
    return sqlite3_errmsg(connection_->db);
}
