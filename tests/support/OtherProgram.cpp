#include "support/OtherProgram.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

OtherProgram::OtherProgram(const std::string &path, Lock lock)
{
    if (!Take(path, lock, 5000)) {
        std::fprintf(stderr, "fixture: cannot lock %s: %s\n", path.c_str(), sqlite3_errmsg(db_));
        std::abort();
    }
}

OtherProgram::~OtherProgram()
{
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

std::unique_ptr<OtherProgram> OtherProgram::TakeAtOnce(const std::string &path, Lock lock)
{
    std::unique_ptr<OtherProgram> other(new OtherProgram);
    if (!other->Take(path, lock, 0))
        return nullptr;
    return other;
}

bool OtherProgram::Take(const std::string &path, Lock lock, int waitMilliseconds)
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, waitMilliseconds);
    const char *const take = lock == Lock::Exclusive ? "BEGIN EXCLUSIVE"
                             : lock == Lock::Writing ? "BEGIN IMMEDIATE"
                                                     : "BEGIN; SELECT count(*) FROM sqlite_master";
    return sqlite3_exec(db_, take, nullptr, nullptr, nullptr) == SQLITE_OK;
}
