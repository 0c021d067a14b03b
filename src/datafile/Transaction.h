#pragma once

#include "datafile/DataFile.h"

// A transaction of the data file for the length of a scope: what was written in it is undone
// unless Commit() stored it.
class Transaction {
public:
    explicit Transaction(DataFile &file) : file_(file) { file_.BeginTrans(); }
    ~Transaction()
    {
        if (!committed_)
            file_.Rollback();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit()
    {
        file_.CommitTrans();
        committed_ = true;
    }

private:
    DataFile &file_;
    bool committed_ = false;
};
