#pragma once

#include <string>

struct sqlite3;

// Data files in the states that another program, a crash or a failing disk leaves them in.

// Overwrites the first page of the table's b-tree with noise: the file still opens, but the
// table cannot be read and SQLite's integrity check fails.
void DamageTable(const std::string &path, const std::string &table);

// Another program writing to the data file in write-ahead-log mode. What it wrote stays in
// the log beside the file, not yet in the file itself, while it lives.
class LogWriter {
public:
    LogWriter(const std::string &path, const std::string &sql);
    ~LogWriter();
    LogWriter(const LogWriter &) = delete;
    LogWriter &operator=(const LogWriter &) = delete;

private:
    sqlite3 *db_ = nullptr;
};

// Copies the data file at path, with its journal, to crashedPath in the middle of a
// transaction that runs sql: the file holds part of the writes and a hot journal beside it
// holds what they replaced, as a program stopped mid-write leaves them. The file at path is
// left as it was.
void LeaveHotJournal(const std::string &path, const std::string &sql, const std::string &crashedPath);
