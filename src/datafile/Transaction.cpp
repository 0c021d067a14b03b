/*
 * Keeps a connection's inTransaction flag and its engine's transaction in step: the first
 * Transaction on a connection begins and owns it, and later ones join it. The owner's Commit
 * stores the writes, and the owner's destructor undoes them if they were not committed.
 */
#include "datafile/Transaction.h"

#include "datafile/DataFile.h"
#include "datafile/ObjectClosed.h"
#include "datafile/Recordset.h"

Transaction::Transaction(DataFile &file) : Transaction(file.connection_) {}

Transaction::Transaction(std::shared_ptr<Connection> connection) : connection_(std::move(connection))
{
    if (!connection_->engine)
        throw ObjectClosed();
    // A joining object leaves own_ false, so its Commit and destructor do nothing.
    if (connection_->inTransaction)
        return;
    if (!connection_->readOnly)
        connection_->engine->Begin();
    connection_->inTransaction = true;
    own_ = true;
}

Transaction::~Transaction()
{
    if (!own_ || finished_)
        return;
    // Closing the data file has ended the transaction already, without storing it.
    if (connection_->inTransaction && connection_->engine && !connection_->readOnly)
        connection_->engine->Rollback();
    connection_->inTransaction = false;
}

void Transaction::Commit()
{
    if (!own_)
        return;
    if (!connection_->engine)
        throw ObjectClosed();
    if (!connection_->readOnly)
        connection_->engine->Commit();
    connection_->inTransaction = false;
    finished_ = true;
}
