#include "datafile/OdbcEngine.h"

#include "datafile/CompendiumTables.h"
#include "datafile/LockWait.h"
#include "datafile/NoSuchTable.h"
#include "datafile/OdbcStatement.h"
#include "foundation/FileOperations.h"
#include "foundation/FilePath.h"
#include "foundation/RunError.h"
#include "foundation/Text.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// ODBC's state for a driver that the driver manager could not load.
const std::string DriverNotLoaded = "IM003";
// How often a connect refused for a held file is tried again within the wait.
constexpr auto ConnectRetryInterval = std::chrono::milliseconds(200);

// A failed connect. The driver manager of Windows says IM002 or IM003 when the driver is not
// there; unixODBC says only a warning (01000) when it cannot load the driver's library. A
// connect that failed with nothing but warnings never reached a driver.
EngineError ConnectFailure(SQLHDBC connection)
{
    const EngineError failure = OdbcFailure(SQL_HANDLE_DBC, connection);
    const std::vector<std::string> states = OdbcStates(SQL_HANDLE_DBC, connection);
    const bool onlyWarnings = std::all_of(states.begin(), states.end(),
                                          [](const std::string &state) { return StartsWith(state, "01"); });
    return onlyWarnings ? EngineError::FromOdbc(DriverNotLoaded, 0, failure.Description()) : failure;
}

// A number of a catalog's row: NULL where it does not apply (the digits of a text) reads as 0.
int CatalogNumber(const Value &field)
{
    return field.IsNull() ? 0 : static_cast<int>(field.NumberValue());
}

class OdbcEngine : public Engine {
public:
    OdbcEngine(std::string path, const OdbcDrivers &drivers)
        : path_(std::move(path)), datesAsText_(drivers.datesAsText)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_)))
            throw EngineError::FromOdbc("HY001", 0, "The ODBC driver manager could not be started.");
        SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_))) {
            const EngineError failure = OdbcFailure(SQL_HANDLE_ENV, environment_);
            SQLFreeHandle(SQL_HANDLE_ENV, environment_);
            throw failure;
        }
    }

    ~OdbcEngine() override
    {
        // Closing ends a transaction that is still open without storing it.
        if (connected_) {
            Rollback();
            SQLDisconnect(connection_);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, connection_);
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
    }

    OdbcEngine(const OdbcEngine &) = delete;
    OdbcEngine &operator=(const OdbcEngine &) = delete;

    // Before Connect: the connection is to read only.
    void ReadOnly()
    {
        if (!SQL_SUCCEEDED(SQLSetConnectAttrW(connection_, SQL_ATTR_ACCESS_MODE,
                                              reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0)))
            throw OdbcFailure(SQL_HANDLE_DBC, connection_);
    }

    void Connect(const std::string &connectionString)
    {
        connectionString_ = connectionString;
        Reconnect();
    }

    // Connects with the connection string it was first given. The integrity check reads that
    // string on its own thread meanwhile, so it is never written again. The Access driver
    // refuses a file another program holds whole at once, where SQLite would wait: it is tried
    // again for as long as a statement would wait.
    void Reconnect()
    {
        std::u16string text = Utf16FromUtf8(connectionString_);
        const auto giveUp = std::chrono::steady_clock::now() + LockWait;
        while (!SQL_SUCCEEDED(SQLDriverConnectW(connection_, nullptr, WideText(text), SQL_NTS, nullptr, 0, nullptr,
                                                SQL_DRIVER_NOPROMPT))) {
            const EngineError failure = ConnectFailure(connection_);
            if (failure.Kind() != FailureKind::Locked)
                throw failure;
            // The driver says the same for a file this user may not read.
            errno = 0;
            if (!std::ifstream(PathFromUtf8(path_), std::ios::binary).is_open())
                throw EngineError::FromSystem(errno, "The data file cannot be opened for reading.");
            if (std::chrono::steady_clock::now() >= giveUp)
                throw failure;
            std::this_thread::sleep_for(ConnectRetryInterval);
        }
        connected_ = true;
        quote_ = IdentifierQuote();
    }

    TableSchema ReadSchema(const std::string &table) override
    {
        TableSchema schema;
        schema.name = TableNamed(table);
        schema.datesAsText = datesAsText_;
        std::u16string name = Utf16FromUtf8(schema.name);
        OdbcStatement columns(connection_);
        columns.Check(SQLColumnsW(columns.Handle(), nullptr, 0, nullptr, 0, WideText(name), SQL_NTS, nullptr, 0));
        for (const Row &column : columns.FetchAll()) {
            // The table's name is a pattern here, where '_' stands for any character.
            if (column[2].ToText() != schema.name)
                continue;
            const int sqlType = CatalogNumber(column[4]);
            // A type of the driver's own: its name says what it holds.
            const ColumnKind kind = KindOfSqlType(sqlType).value_or(KindOfDeclaredType(column[5].ToText()));
            schema.columns.push_back(column[3].ToText());
            schema.kinds.push_back(kind);
            // Dates kept as text are found again by that text.
            schema.types.push_back(kind == ColumnKind::Date && datesAsText_
                                       ? ColumnType{SQL_WVARCHAR, 0, 0}
                                       : ColumnType{sqlType, static_cast<std::size_t>(CatalogNumber(column[6])),
                                                    CatalogNumber(column[8])});
        }
        schema.keyColumns = KeyColumns(schema);
        return schema;
    }

    std::vector<Row> Select(const std::string &sql, const std::vector<Parameter> &parameters,
                            const TableSchema &schema) override
    {
        OdbcStatement statement(connection_);
        statement.Run(sql, parameters);
        return statement.FetchAll(schema.datesAsText ? DateColumns::AsStoredText : DateColumns::AsMoments);
    }

    std::int64_t Execute(const std::string &sql, const std::vector<Parameter> &parameters) override
    {
        OdbcStatement statement(connection_);
        statement.Run(sql, parameters);
        return statement.RowCount();
    }

    std::string QuoteIdentifier(const std::string &name) const override
    {
        return quote_.empty() ? name : quote_ + ReplaceAll(name, quote_, quote_ + quote_) + quote_;
    }

    void Begin() override { SetAutocommit(false); }

    void Commit() override
    {
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_COMMIT)))
            throw OdbcFailure(SQL_HANDLE_DBC, connection_);
        SetAutocommit(true);
    }

    void Rollback() noexcept override
    {
        SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
        SQLSetConnectAttrW(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }

    // ODBC has no integrity check of its own, nor does the Access driver offer one: the file
    // passes, and the driver reports damage as it meets it.
    void CheckIntact() override {}

    // The Access driver opens a file it cannot write read-only and says so only at the first
    // write, and waits for another program's locks statement by statement: the file is opened
    // for writing (nothing written), then a write that changes no row meets any write lock on
    // the update history, in a transaction undone.
    void CheckWritable() override
    {
        errno = 0;
        if (!std::fstream(PathFromUtf8(path_), std::ios::in | std::ios::out | std::ios::binary).is_open())
            throw EngineError::FromSystem(errno, "The data file cannot be opened for writing.");
        const std::string reason = QuoteIdentifier(CompendiumTables::UpdateReason);
        Begin();
        try {
            Execute("UPDATE " + QuoteIdentifier(TableNamed(CompendiumTables::UpdatesTable)) + " SET " + reason
                        + " = " + reason + " WHERE 1 = 0",
                    {});
        } catch (...) {
            Rollback();
            throw;
        }
        Rollback();
    }

    // The file is checked, then copied whole while no connection of this program holds it,
    // then opened again as before.
    void CopyTo(const std::string &path) override
    {
        CheckIntact();
        if (!SQL_SUCCEEDED(SQLDisconnect(connection_)))
            throw OdbcFailure(SQL_HANDLE_DBC, connection_);
        connected_ = false;
        std::error_code copyFailure;
        std::filesystem::copy_file(PathFromUtf8(path_), PathFromUtf8(path), copyFailure);
        std::optional<EngineError> reopenFailure;
        try {
            Reconnect();
        } catch (const EngineError &failure) {
            reopenFailure = failure;
        }
        if (copyFailure)
            throw RunError(ErrNo::PathFileAccess, copyFailure.message());
        if (!FlushToDisk(path))
            throw RunError(ErrNo::PathFileAccess, "it could not be flushed to disk");
        if (reopenFailure)
            throw RunError(ErrNo::PathFileAccess, "the data file did not open again: " + reopenFailure->Description());
    }

    std::map<std::string, std::int64_t> TableRowCounts() override
    {
        std::map<std::string, std::int64_t> counts;
        for (const std::string &table : TableNames())
            counts[table] = 0;
        TableSchema count;
        count.columns = {"count"};
        count.kinds = {ColumnKind::Numeric};
        for (auto &[table, rows] : counts)
            rows = static_cast<std::int64_t>(Select("SELECT count(*) FROM " + QuoteIdentifier(table), {}, count)
                                                 .front()
                                                 .front()
                                                 .NumberValue());
        return counts;
    }

private:
    void SetAutocommit(bool on)
    {
        const auto mode = reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
        if (!SQL_SUCCEEDED(SQLSetConnectAttrW(connection_, SQL_ATTR_AUTOCOMMIT, mode, 0)))
            throw OdbcFailure(SQL_HANDLE_DBC, connection_);
    }

    // The driver's quote for names; none when it has none.
    std::string IdentifierQuote()
    {
        std::u16string quote(8, u'\0');
        SQLSMALLINT bytes = 0;
        if (!SQL_SUCCEEDED(SQLGetInfoW(connection_, SQL_IDENTIFIER_QUOTE_CHAR, WideText(quote),
                                       static_cast<SQLSMALLINT>(quote.size() * sizeof(char16_t)), &bytes)))
            throw OdbcFailure(SQL_HANDLE_DBC, connection_);
        quote.resize(std::min(quote.size() - 1, static_cast<std::size_t>(bytes) / sizeof(char16_t)));
        return Trimmed(Utf8FromUtf16(quote));
    }

    // The name of the table, as the file spells it, that the program names in any letter case.
    std::string TableNamed(const std::string &table)
    {
        for (const std::string &name : TableNames()) {
            if (EqualsIgnoringCase(name, table))
                return name;
        }
        // The SQLite ODBC driver lists no tables at all while another program holds the file:
        // a statement on the table tells a lock from a table that is not there.
        try {
            Select("SELECT * FROM " + QuoteIdentifier(table) + " WHERE 1 = 0", {}, TableSchema{});
        } catch (const EngineError &failure) {
            if (failure.Kind() == FailureKind::Locked)
                throw;
        }
        throw NoSuchTable(table);
    }

    // The file's tables, as it spells them.
    std::vector<std::string> TableNames()
    {
        std::u16string type = u"TABLE";
        OdbcStatement tables(connection_);
        tables.Check(SQLTablesW(tables.Handle(), nullptr, 0, nullptr, 0, nullptr, 0, WideText(type), SQL_NTS));
        std::vector<std::string> names;
        for (const Row &row : tables.FetchAll())
            names.push_back(row[2].ToText());
        return names;
    }

    // The primary key's columns. The Access driver cannot list a primary key; the best row
    // identifier it gives in its place is the primary key's index.
    std::vector<int> KeyColumns(const TableSchema &schema)
    {
        std::u16string name = Utf16FromUtf8(schema.name);
        OdbcStatement keys(connection_);
        std::size_t nameColumn = 3;
        if (!SQL_SUCCEEDED(SQLPrimaryKeysW(keys.Handle(), nullptr, 0, nullptr, 0, WideText(name), SQL_NTS))) {
            keys.Check(SQLSpecialColumnsW(keys.Handle(), SQL_BEST_ROWID, nullptr, 0, nullptr, 0, WideText(name),
                                          SQL_NTS, SQL_SCOPE_CURROW, SQL_NULLABLE));
            nameColumn = 1;
        }
        std::vector<int> columns;
        for (const Row &key : keys.FetchAll()) {
            const int column = schema.IndexOf(key[nameColumn].ToText());
            // A key that names columns the table does not show cannot find a row.
            if (column < 0)
                return {};
            columns.push_back(column);
        }
        return columns;
    }

    std::string path_;
    SQLHENV environment_ = SQL_NULL_HENV;
    SQLHDBC connection_ = SQL_NULL_HDBC;
    const bool datesAsText_;
    bool connected_ = false;
    std::string connectionString_;
    std::string quote_;
};

} // namespace

std::unique_ptr<Engine> OpenOdbcEngine(const std::string &path, const OdbcDrivers &drivers, bool readOnly)
{
    auto engine = std::make_unique<OdbcEngine>(path, drivers);
    if (readOnly)
        engine->ReadOnly();
    std::optional<EngineError> missing;
    // The first driver that the driver manager can load is the one that answers.
    for (const std::string &driver : drivers.drivers) {
        try {
            engine->Connect(drivers.ConnectionString(driver, path) + (readOnly ? drivers.readOnlyAttributes : ""));
            return engine;
        } catch (const EngineError &failure) {
            if (failure.Kind() != FailureKind::DriverMissing)
                throw;
            missing = failure;
        }
    }
    if (missing)
        throw *missing;
    throw EngineError::FromOdbc(DriverNotLoaded, 0, "No ODBC driver is named for this data file.");
}
