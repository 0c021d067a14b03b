#include "datafile/SqliteEngine.h"

#include "datafile/EngineError.h"
#include "datafile/IntegrityCheck.h"
#include "datafile/LockWait.h"
#include "datafile/NoSuchTable.h"
#include "foundation/FileOperations.h"
#include "foundation/FilePath.h"
#include "foundation/RunError.h"
#include "foundation/Text.h"

#include <sqlite3.h>

#include <filesystem>
#include <future>
#include <system_error>

namespace {

[[noreturn]] void Fail(sqlite3 *db, int code)
{
    throw EngineError::FromSqlite(code, sqlite3_errmsg(db), sqlite3_system_errno(db));
}

// A connection to the file at path; throws EngineError when it cannot be opened.
sqlite3 *OpenConnection(const std::string &path, int flags)
{
    sqlite3 *db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (opened == SQLITE_OK)
        return db;
    const EngineError failure = EngineError::FromSqlite(db ? sqlite3_extended_errcode(db) : opened,
                                                        db ? sqlite3_errmsg(db) : sqlite3_errstr(opened),
                                                        db ? sqlite3_system_errno(db) : 0);
    sqlite3_close(db);
    throw failure;
}

// onShare: the file is on a network share. A page read through a mapping of a file on a share
// that has gone away ends the program on the spot; read by system calls there, the same loss
// is a read error that is told.
void ConfigureConnection(sqlite3 *db, bool onShare)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(LockWait.count()));
    if (onShare)
        sqlite3_exec(db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
}

// One statement with its values bound in order, finalized when it goes.
class Statement {
public:
    Statement(sqlite3 *db, const std::string &sql, const std::vector<Parameter> &parameters = {}) : db_(db)
    {
        const int prepared = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
        if (prepared != SQLITE_OK)
            Fail(db_, prepared);
        for (std::size_t i = 0; i < parameters.size(); ++i)
            Bind(static_cast<int>(i) + 1, parameters[i].value);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // True on a row, false at the end.
    bool Step()
    {
        const int stepped = sqlite3_step(statement_);
        if (stepped == SQLITE_ROW)
            return true;
        if (stepped != SQLITE_DONE)
            Fail(db_, stepped);
        return false;
    }

    Value Column(int column) const
    {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return Value(static_cast<long long>(sqlite3_column_int64(statement_, column)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(statement_, column));
        case SQLITE_NULL:
            return Value();
        case SQLITE_TEXT:
            return Text(reinterpret_cast<const char *>(sqlite3_column_text(statement_, column)), column);
        default:
            return Text(static_cast<const char *>(sqlite3_column_blob(statement_, column)), column);
        }
    }

private:
    // Text after sqlite3_column_text or _blob, which set the length that column_bytes reads.
    Value Text(const char *bytes, int column) const
    {
        return Value(std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))));
    }

    void Bind(int index, const Value &value)
    {
        int bound = SQLITE_OK;
        switch (value.GetKind()) {
        case Value::Kind::Null:
            bound = sqlite3_bind_null(statement_, index);
            break;
        case Value::Kind::Integer:
            bound = sqlite3_bind_int64(statement_, index, value.AsInteger());
            break;
        case Value::Kind::Real:
            bound = sqlite3_bind_double(statement_, index, value.AsReal());
            break;
        // A single-precision number goes over as the digits it shows, which a numeric column
        // reads as that number rather than as the float's binary neighbourhood.
        case Value::Kind::Single:
        // SQLite has no date type: a date goes over as ISO text, the form its date functions read.
        case Value::Kind::Date:
        case Value::Kind::Text: {
            const std::string text = value.ToText();
            bound = sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (bound != SQLITE_OK)
            Fail(db_, bound);
    }

    sqlite3 *db_;
    sqlite3_stmt *statement_ = nullptr;
};

class SqliteEngine : public Engine {
public:
    SqliteEngine(sqlite3 *db, std::string path)
        : db_(db), path_(std::move(path)), onShare_(IsOnNetworkShare(path_))
    {
    }
    ~SqliteEngine() override
    {
        // Storing the log's pages in the file may fail (a full disk): the log then stays
        // beside the file, whole, for the next program that opens it.
        if (rollbackJournalAtClose_) {
            Rollback();
            sqlite3_exec(db_, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(db_);
    }
    SqliteEngine(const SqliteEngine &) = delete;
    SqliteEngine &operator=(const SqliteEngine &) = delete;

    void Configure() { ConfigureConnection(db_, onShare_); }

    // A damaged file opens without complaint and fails at its first statement.
    void Probe() { Statement(db_, "SELECT count(*) FROM sqlite_master").Step(); }

    TableSchema ReadSchema(const std::string &table) override
    {
        TableSchema schema;
        Statement tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (schema.name.empty() && tables.Step()) {
            const std::string name = tables.Column(0).ToText();
            if (EqualsIgnoringCase(name, table))
                schema.name = name;
        }
        if (schema.name.empty())
            throw NoSuchTable(table);
        // The declared type tells date columns from text ones. Rows are found again by all
        // their values, which SQLite compares exactly; the key finds one whose text it cannot.
        schema.datesAsText = true;
        schema.everyColumnFinds = true;
        Statement columns(db_, "PRAGMA table_info(" + QuoteIdentifier(schema.name) + ")");
        while (columns.Step()) {
            if (columns.Column(5).AsInteger() > 0)
                schema.keyColumns.push_back(static_cast<int>(schema.columns.size()));
            schema.columns.push_back(columns.Column(1).ToText());
            schema.kinds.push_back(KindOfDeclaredType(columns.Column(2).ToText()));
        }
        return schema;
    }

    std::vector<Row> Select(const std::string &sql, const std::vector<Parameter> &parameters,
                            const TableSchema &schema) override
    {
        Statement statement(db_, sql, parameters);
        std::vector<Row> rows;
        while (statement.Step()) {
            Row row;
            row.reserve(schema.columns.size());
            for (std::size_t i = 0; i < schema.columns.size(); ++i)
                row.push_back(statement.Column(static_cast<int>(i)));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::int64_t Execute(const std::string &sql, const std::vector<Parameter> &parameters) override
    {
        Statement statement(db_, sql, parameters);
        while (statement.Step()) {
        }
        return sqlite3_changes(db_);
    }

    std::string QuoteIdentifier(const std::string &name) const override
    {
        return '"' + ReplaceAll(name, "\"", "\"\"") + '"';
    }

    void Begin() override { Execute("BEGIN IMMEDIATE", {}); }
    void Commit() override { Execute("COMMIT", {}); }

    void Rollback() noexcept override
    {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    void CheckIntact() override
    {
        RequireIntact([this] {
            // A connection of its own, so that the check can read the whole file while this
            // one goes on with the write check and the copy. The file's own connection has
            // already rolled back any hot journal when it opened.
            const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> checking(OpenConnection(path_, SQLITE_OPEN_READWRITE),
                                                                        sqlite3_close_v2);
            ConfigureConnection(checking.get(), onShare_);
            Statement check(checking.get(), "PRAGMA quick_check");
            std::vector<std::string> findings;
            while (check.Step())
                findings.push_back(check.Column(0).ToText());
            return findings;
        });
    }

    void WriteThroughLog(bool keepWriteAheadLog) override
    {
        // A log on a share is read by no other computer's SQLite the way this one writes it.
        if (onShare_)
            return;
        // Held whole from here, the log needs no shared index beside the file, and putting
        // the file back at close cannot be refused; each transaction is on the disk when it is
        // stored, as with the rollback journal. One try: a reader present now keeps the
        // rollback journal, whose writes wait for that reader as they always have.
        sqlite3_busy_timeout(db_, 0);
        const bool logging =
            sqlite3_exec(db_, "PRAGMA synchronous = FULL; PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr)
                == SQLITE_OK
            && EnterWriteAheadLog();
        sqlite3_busy_timeout(db_, static_cast<int>(LockWait.count()));
        if (!logging)
            sqlite3_exec(db_, "PRAGMA locking_mode = NORMAL", nullptr, nullptr, nullptr);
        rollbackJournalAtClose_ = logging && !keepWriteAheadLog;
    }

    void CheckWritable() override
    {
        Begin();
        try {
            // Rewriting the header's user version with its own value is a write that needs
            // the journal beside the file. A pragma takes no bound value; the number is the
            // engine's own.
            Statement version(db_, "PRAGMA user_version");
            version.Step();
            Execute("PRAGMA user_version = " + std::to_string(version.Column(0).AsInteger()), {});
        } catch (...) {
            Rollback();
            throw;
        }
        Rollback();
    }

    void CopyTo(const std::string &path) override
    {
        // This connection's read lock keeps every writer out until both the copy and the
        // integrity check (on a connection of its own, beside the copy) are done, so the check
        // speaks for exactly what was copied. Any hot journal was rolled back on the way in.
        Execute("BEGIN", {});
        try {
            Statement(db_, "SELECT count(*) FROM sqlite_master").Step();
            std::future<void> intact = std::async(std::launch::async, [this] { CheckIntact(); });
            try {
                if (InWriteAheadMode())
                    CopyPagesTo(path);
                else
                    CopyBytesTo(path);
                if (!FlushToDisk(path))
                    throw RunError(ErrNo::PathFileAccess, "it could not be flushed to disk");
            } catch (...) {
                // A damaged file is what gets told, whatever else failed meanwhile.
                intact.get();
                throw;
            }
            intact.get();
        } catch (...) {
            Rollback();
            throw;
        }
        Rollback();
    }

    std::vector<std::string> TableNames() override
    {
        std::vector<std::string> names;
        Statement tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                              "ORDER BY name");
        while (tables.Step())
            names.push_back(tables.Column(0).ToText());
        return names;
    }

    std::map<std::string, std::int64_t> TableRowCounts() override
    {
        std::map<std::string, std::int64_t> counts;
        for (const std::string &table : TableNames())
            counts[table] = 0;
        for (auto &[table, count] : counts) {
            Statement rows(db_, "SELECT count(*) FROM " + QuoteIdentifier(table));
            rows.Step();
            count = rows.Column(0).AsInteger();
        }
        return counts;
    }

    std::optional<std::vector<Row>> RowsNotIn(const std::string &otherPath, const TableSchema &schema,
                                              bool otherFirst, std::size_t limit) override
    {
        // The columns by name, so a table whose columns stand in another order still compares,
        // and one without them fails as no copy of this one. A row is looked up in the other
        // table by its key, through the key's index, where the table has one; else the two
        // tables' rows are set against each other whole.
        std::string columns;
        std::string sameRow;
        for (std::size_t i = 0; i < schema.columns.size(); ++i) {
            const std::string column = QuoteIdentifier(schema.columns[i]);
            const bool key = schema.IsKeyColumn(static_cast<int>(i));
            columns += (columns.empty() ? "" : ", ") + std::string("rows.") + column;
            sameRow += (sameRow.empty() ? "" : " AND ") + std::string("other.") + column + (key ? " = " : " IS ")
                + "rows." + column;
        }
        const std::string table = QuoteIdentifier(schema.name);
        const std::string from = otherFirst ? "compared." : "main.";
        const std::string to = otherFirst ? "main." : "compared.";
        const std::string missing = schema.keyColumns.empty()
            ? "SELECT " + columns + " FROM " + from + table + " AS rows EXCEPT SELECT " + columns + " FROM " + to + table
                + " AS rows"
            : "SELECT " + columns + " FROM " + from + table + " AS rows WHERE NOT EXISTS (SELECT 1 FROM " + to + table
                + " AS other WHERE " + sameRow + ")";
        Execute("ATTACH DATABASE ? AS compared", {Parameter{Value(otherPath), {}}});
        try {
            std::vector<Row> rows = Select(missing + " LIMIT " + std::to_string(limit), {}, schema);
            Execute("DETACH DATABASE compared", {});
            return rows;
        } catch (...) {
            sqlite3_exec(db_, "DETACH DATABASE compared", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    // Page by page through the online backup, which reads the database as this connection
    // sees it, write-ahead log included.
    void CopyPagesTo(const std::string &path)
    {
        sqlite3 *copy = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The copy is a new file flushed as a whole once written, and a stopped copy is never
        // used: it needs neither a journal nor flushes of its own.
        sqlite3_exec(copy, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        // The online backup reads the database as this connection sees it: a hot journal is
        // rolled back and a write-ahead log's committed pages count.
        int result = SQLITE_OK;
        if (sqlite3_backup *backup = sqlite3_backup_init(copy, "main", db_, "main")) {
            const int stepped = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            result = stepped != SQLITE_DONE ? stepped : finished;
        } else {
            result = sqlite3_extended_errcode(copy);
        }
        const int closed = sqlite3_close(copy);
        if (result == SQLITE_OK)
            result = closed;
        if (result != SQLITE_OK)
            throw EngineError::FromSqlite(result, sqlite3_errstr(result));
    }

    // With a rollback journal the file alone is the database while the read lock is held:
    // its bytes are the fastest copy.
    void CopyBytesTo(const std::string &path)
    {
        std::error_code error = CopyToNewFile(path_, path);
        // The copy is ours to write, as a database the engine made would be, whatever the
        // file's own permissions.
        if (!error)
            std::filesystem::permissions(PathFromUtf8(path), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
        if (error)
            throw EngineError::FromSystem(error.default_error_condition().value(), error.message());
    }

    // Whether the file's journal is a write-ahead log after the journal_mode pragma given.
    bool WriteAheadAfter(const char *pragma)
    {
        Statement mode(db_, pragma);
        return mode.Step() && EqualsIgnoringCase(mode.Column(0).ToText(), "wal");
    }

    bool InWriteAheadMode() { return WriteAheadAfter("PRAGMA journal_mode"); }

    // False when the file cannot change its journal now.
    bool EnterWriteAheadLog()
    {
        try {
            return WriteAheadAfter("PRAGMA journal_mode = WAL");
        } catch (const EngineError &) {
            return false;
        }
    }

    sqlite3 *db_;
    const std::string path_;
    const bool onShare_; // asked once, for this connection and the integrity check's
    bool rollbackJournalAtClose_ = false;
};

} // namespace

std::unique_ptr<Engine> OpenSqliteEngine(const std::string &path, bool readOnly)
{
    // Without SQLITE_OPEN_CREATE: a missing file is an error, never a new empty database.
    auto engine = std::make_unique<SqliteEngine>(
        OpenConnection(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE), path);
    engine->Configure();
    engine->Probe();
    return engine;
}
