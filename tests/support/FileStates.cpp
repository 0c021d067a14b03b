/*
 * Puts data files into the states that corruption, another live writer or an interrupted
 * transaction leave behind, using SQLite's C API and raw file writes. Any failure prints to stderr
 * and aborts, since a file in the wrong state would invalidate the test. DamageTable reads the
 * page layout through DataFixture and then overwrites bytes directly.
 */
#include "support/FileStates.h"

#include "support/DataFixture.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

[[noreturn]] void Fail(const std::string &what, sqlite3 *db)
{
    // Without a handle there is no SQLite message to show, so the detail is left empty.
    std::fprintf(stderr, "fixture: %s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "");
    std::abort();
}

sqlite3 *Open(const std::string &path)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of being created empty.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Fail("cannot open " + path, db);
    return db;
}

void Run(sqlite3 *db, const std::string &sql)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("statement failed: " + sql, db);
}

} // namespace

void DamageTable(const std::string &path, const std::string &table)
{
    const long long pageSize = DataFixture::QueryValue(path, "PRAGMA page_size").AsInteger();
    const long long page =
        DataFixture::QueryValue(path, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'").AsInteger();
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page p starts at byte (p - 1) * pageSize; with 4096-byte
    // pages and rootpage 3, writing starts at 8192 and covers 4096 bytes.
    file.seekp((page - 1) * pageSize);
    const std::string noise(static_cast<std::size_t>(pageSize), '\xA5');
    if (!file.write(noise.data(), static_cast<std::streamsize>(noise.size())))
        Fail("cannot damage " + path, nullptr);
}

LogWriter::LogWriter(const std::string &path, const std::string &sql) : db_(Open(path))
{
    // No checkpoint moves the log into the file while this connection lives.
    Run(db_, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
    // Each statement of sql commits on its own, and in WAL mode its pages go into the -wal file.
    Run(db_, sql);
}

LogWriter::~LogWriter()
{
    // Closing the last connection normally checkpoints the log into the file, which is when the
    // writes reach it.
    sqlite3_close(db_);
}

void LeaveHotJournal(const std::string &path, const std::string &sql, const std::string &crashedPath)
{
    namespace fs = std::filesystem;
    sqlite3 *db = Open(path);
    // A cache of a few pages spills the transaction's pages into the file before it ends.
    Run(db, "PRAGMA cache_size = 5; BEGIN; " + sql);
    // Default rollback-journal mode writes path + "-journal" as the transaction changes pages, so
    // its absence means the setup did not happen.
    if (!fs::exists(path + "-journal"))
        Fail("no journal beside " + path, db);
    // Both are copied while the transaction is still open, so the copy pairs partly written pages
    // with a hot journal.
    fs::copy_file(path, crashedPath, fs::copy_options::overwrite_existing);
    fs::copy_file(path + "-journal", crashedPath + "-journal", fs::copy_options::overwrite_existing);
    // The rollback uses the journal to restore the file at path to its earlier content.
    Run(db, "ROLLBACK");
    sqlite3_close(db);
}
