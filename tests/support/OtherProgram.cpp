/*
 * The part shared by both connection kinds: waiting or immediate construction, and the statement
 * that takes each lock. Connection, Take and Failure are defined separately for the SQLite and the
 * ODBC routes.
 */
#include "support/OtherProgram.h"

#include <cstdio>
#include <cstdlib>

OtherProgram::OtherProgram(const std::string &path, Lock lock) : OtherProgram()
{
    if (!Take(path, lock, 5000)) {
        std::fprintf(stderr, "fixture: cannot lock %s: %s\n", path.c_str(), Failure().c_str());
        std::abort();
    }
}

std::unique_ptr<OtherProgram> OtherProgram::TakeAtOnce(const std::string &path, Lock lock)
{
    std::unique_ptr<OtherProgram> other(new OtherProgram);
    // With no wait, a lock someone else holds fails at once, and the caller gets null.
    if (!other->Take(path, lock, 0))
        return nullptr;
    return other;
}

const char *OtherProgram::TakingStatement(Lock lock)
{
    // A plain BEGIN takes no lock until something is read, so the count query makes sure Reading
    // holds its read lock.
    return lock == Lock::Exclusive ? "BEGIN EXCLUSIVE"
           : lock == Lock::Writing ? "BEGIN IMMEDIATE"
                                   : "BEGIN; SELECT count(*) FROM sqlite_master";
}
