#pragma once

#include <memory>

class DataFile;
struct Connection;

// The one transaction of a data file, for the length of a scope: what was written in it is
// undone unless Commit() stored it. Begun inside a transaction already open, it joins that
// one, whose owner stores or undoes the writes. With SQLite, the first begins by taking the
// write lock, waiting for it as a write does (ErrNo::Locked when another program keeps it). On
// a file opened for reading only nothing is stored, and the engine is asked for no lock that
// another program's write would wait for.
class Transaction {
public:
    explicit Transaction(DataFile &file);
    // A recordset's own write, on the connection it shares with its data file.
    explicit Transaction(std::shared_ptr<Connection> connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit();

private:
    std::shared_ptr<Connection> connection_;
    bool own_ = false;      // begun here, not joined
    bool finished_ = false; // committed, or its engine gone
};
