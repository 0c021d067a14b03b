#include "support/DataFixture.h"

#include "foundation/RunError.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

[[noreturn]] void Fail(const std::string &what, const std::string &detail)
{
    std::fprintf(stderr, "fixture: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

// A private connection for one call.
class Database {
public:
    explicit Database(const std::string &path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail("cannot open " + path, sqlite3_errmsg(db_));
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    sqlite3 *Handle() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
};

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
        return Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
    }
}

} // namespace

std::string DataFixture::Create(const std::string &sql, const std::string &fileName)
{
    const std::string path = folder_.FilePath(fileName);
    std::remove(path.c_str());
    Execute(path, sql);
    return path;
}

std::string DataFixture::CreateDemo(const std::string &fileName)
{
    return Create(DemoSql(), fileName);
}

std::string DataFixture::DemoSql()
{
    std::ifstream file(ORVA_FIXTURE_DIR "/orvadata.sql", std::ios::binary);
    if (!file)
        Fail("demo fixture missing", ORVA_FIXTURE_DIR);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void DataFixture::Execute(const std::string &path, const std::string &sql)
{
    Database db(path);
    char *message = nullptr;
    if (sqlite3_exec(db.Handle(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string detail = message ? message : "";
        sqlite3_free(message);
        Fail("statement failed: " + detail, sql);
    }
}

DataFixture::Rows DataFixture::Query(const std::string &path, const std::string &sql)
{
    Database db(path);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        Fail(std::string("query failed: ") + sqlite3_errmsg(db.Handle()), sql);
    Rows rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<Value> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            row.push_back(ColumnValue(statement, i));
        rows.push_back(std::move(row));
    }
    const std::string error = step == SQLITE_DONE ? std::string() : sqlite3_errmsg(db.Handle());
    sqlite3_finalize(statement);
    if (!error.empty())
        Fail("query failed: " + error, sql);
    return rows;
}

Value DataFixture::QueryValue(const std::string &path, const std::string &sql)
{
    const Rows rows = Query(path, sql);
    return rows.empty() || rows.front().empty() ? Value() : rows.front().front();
}

std::map<std::string, DataFixture::Rows> DataFixture::Dump(const std::string &path)
{
    std::map<std::string, Rows> tables;
    const Rows names = Query(path, "SELECT name FROM sqlite_master WHERE type='table' "
                                   "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    for (const auto &name : names)
        tables[name.front().AsText()] = Query(path, "SELECT * FROM \"" + name.front().AsText() + "\" ORDER BY rowid");
    return tables;
}

int DataFixture::PatchHistoryRows(const std::string &path)
{
    return static_cast<int>(QueryValue(path, "SELECT count(*) FROM updates WHERE Reason = 'Patch 0613'").AsInteger());
}

std::vector<std::string> DataFixture::Columns(const std::string &path, const std::string &table)
{
    std::vector<std::string> names;
    for (const auto &column : Query(path, "PRAGMA table_info(\"" + table + "\")"))
        names.push_back(column.at(1).AsText());
    return names;
}
