/*
 * Holds the lock through a FixtureConnection, on the same ODBC route the program uses. Ending the
 * transaction in the destructor releases the lock.
 */
#include "support/OtherProgram.h"

#include "support/FixtureConnection.h"

struct OtherProgram::Connection {
    std::unique_ptr<FixtureConnection> db;
};

OtherProgram::OtherProgram() : connection_(std::make_unique<Connection>()) {}

OtherProgram::~OtherProgram()
{
    // db is null only when Take never ran. ROLLBACK ends the open transaction and releases its
    // lock before the connection goes.
    if (connection_->db)
        connection_->db->Execute("ROLLBACK");
}

bool OtherProgram::Take(const std::string &path, Lock lock, int waitMilliseconds)
{
    connection_->db = std::make_unique<FixtureConnection>(path, waitMilliseconds);
    // When the lock cannot be had within the wait, Execute returns false and its text is available
    // from Failure().
    return connection_->db->Execute(TakingStatement(lock));
}

std::string OtherProgram::Failure() const
{
    return connection_->db ? connection_->db->Failure() : "not connected";
}
