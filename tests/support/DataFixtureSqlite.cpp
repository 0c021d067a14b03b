// The fixture's reads and writes through SQLite's C API, where the tests run beside it.
#include "support/DataFixture.h"
#include "support/FixtureFailure.h"

#include <sqlite3.h>

namespace {

// A private connection for one call.
class Database {
public:
    // Each instance holds one connection for the length of a single Execute or Query call.
    explicit Database(const std::string &path)
    {
        // With SQLITE_OPEN_CREATE a missing file is made empty, so Create can run its script on a
        // path that does not exist yet.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            FixtureFailure("cannot open " + path, sqlite3_errmsg(db_));
        // A lock held by another connection, a LogWriter for instance, is retried for up to five
        // seconds before SQLITE_BUSY is returned.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    sqlite3 *Handle() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
};

// SQLite's storage class picks the Value kind; the default branch covers text and blobs.
Value ColumnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return Value();
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        // The byte count is passed explicitly, so zero bytes inside a value are kept and no
        // terminator is needed.
        return Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
    }
}

} // namespace

void DataFixture::Execute(const std::string &path, const std::string &sql)
{
    Database db(path);
    char *message = nullptr;
    // sqlite3_exec runs every statement of the script in turn and stops at the first failure.
    if (sqlite3_exec(db.Handle(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite and must be freed with sqlite3_free, so it is copied
        // first.
        const std::string detail = message ? message : "";
        sqlite3_free(message);
        FixtureFailure("statement failed: " + detail, sql);
    }
}

DataFixture::Rows DataFixture::Query(const std::string &path, const std::string &sql)
{
    Database db(path);
    sqlite3_stmt *statement = nullptr;
    // Only the first statement of the text is compiled; anything after it is not run.
    if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        FixtureFailure(std::string("query failed: ") + sqlite3_errmsg(db.Handle()), sql);
    Rows rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<Value> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            row.push_back(ColumnValue(statement, i));
        rows.push_back(std::move(row));
    }
    // The message is read before finalize, which ends the statement's error state, and finalize
    // runs before FixtureFailure so the statement is released first.
    const std::string error = step == SQLITE_DONE ? std::string() : sqlite3_errmsg(db.Handle());
    sqlite3_finalize(statement);
    if (!error.empty())
        FixtureFailure("query failed: " + error, sql);
    return rows;
}

