/*
 * Opens a data file through the SQLite ODBC driver and runs SQL on it for the ODBC-based fixture.
 * Scripts are first split into single statements, because each is sent alone through
 * SQLExecDirectW. Every result value is read as wide text and then turned into an integer, number,
 * text or null by the column kind the driver reports. A failed connect or statement is kept in
 * failure_; Query returns no rows once IsOpen() is false, and Execute reports IsOpen() after its
 * last statement.
 */
#include "support/FixtureConnection.h"

#include "foundation/Text.h"

#include <algorithm>

#include <windows.h>

#include <sql.h>
#include <sqlext.h>

namespace {

// The name the SQLite ODBC driver registers on Windows (the tests' own driver under Wine).
const char *const SqliteDriver = "SQLite3 ODBC Driver";

std::u16string Wide(const std::string &text)
{
    return Utf16FromUtf8(text);
}

SQLWCHAR *Sql(std::u16string &text)
{
    // char16_t and SQLWCHAR are both 16-bit here, so the string's buffer is passed to the wide
    // ODBC calls as it is.
    return reinterpret_cast<SQLWCHAR *>(text.data());
}

std::string DiagnosticOf(SQLSMALLINT type, SQLHANDLE handle)
{
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Only the first diagnostic record is read; state is a five-character SQLSTATE plus
    // terminator, and the message is cut at 1024 characters.
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, message, 1024, &length)))
        return "no diagnostic";
    return Utf8FromUtf16(reinterpret_cast<const char16_t *>(state)) + " " +
           Utf8FromUtf16(reinterpret_cast<const char16_t *>(message));
}

// The column's text, as the driver gives it.
std::u16string TextOf(SQLHSTMT statement, SQLUSMALLINT column, bool &isNull)
{
    std::u16string text;
    char16_t chunk[512];
    SQLLEN indicator = 0;
    SQLRETURN result;
    // The value comes in pieces: SQL_SUCCESS_WITH_INFO means more remains and SQL_SUCCESS means
    // this is the last piece. An error ends the loop and keeps what was read so far.
    while ((result = SQLGetData(statement, column, SQL_C_WCHAR, chunk, sizeof chunk, &indicator)) != SQL_NO_DATA) {
        if (!SQL_SUCCEEDED(result))
            break;
        if (indicator == SQL_NULL_DATA) {
            isNull = true;
            return {};
        }
        // A truncated piece fills the buffer minus a two-byte terminator. A 600-character value is
        // 1200 bytes: the first call reports 1200, so 1022 bytes (511 characters) are appended;
        // the second reports 178 bytes (89 characters), which are taken whole for 600 in all.
        const SQLLEN bytes = indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof chunk) ? SQLLEN(sizeof chunk) - 2
                                                                                             : indicator;
        text.append(chunk, static_cast<std::size_t>(bytes) / 2);
        if (result == SQL_SUCCESS)
            break;
    }
    isNull = false;
    return text;
}

// By the column's kind as the driver reports it; text where the value does not read as one.
Value ValueOf(SQLSMALLINT type, const std::string &text)
{
    long long integer = 0;
    double number = 0;
    // Text that does not parse for its kind, such as "abc" in an INTEGER column, falls through and
    // stays text.
    switch (type) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
        if (ParseInteger(text, integer))
            return Value(integer);
        break;
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        if (ParseNumber(text, number))
            return Value(number);
        break;
    default:
        break;
    }
    return Value(text);
}

bool EndsTrigger(const std::string &statement)
{
    const std::string upper = UpperCase(Trimmed(statement));
    // Only a CREATE TRIGGER statement needs its text to end in END before a ';' can close it;
    // every other statement ends at the first ';'.
    return !StartsWith(upper, "CREATE TRIGGER") || EndsWith(upper, "END");
}

// The statements of a script, without its comments: each ends at a ';' outside quotes and
// comments, a trigger's only at its END.
std::vector<std::string> Statements(const std::string &sql)
{
    std::vector<std::string> statements;
    std::string statement;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '-' && sql.compare(i, 2, "--") == 0) {
            // Skips to just before the newline, or to the end when none follows; the loop's ++i
            // then keeps the newline, so the words on either side stay apart.
            i = std::min(sql.find('\n', i), sql.size()) - 1;
            continue;
        }
        if (c == '\'' || c == '"') {
            // A quoted run is copied whole, so a ';' or "--" inside it is not treated as syntax;
            // an unclosed quote runs to the end of the text.
            const std::size_t end = std::min(sql.find(c, i + 1), sql.size() - 1);
            statement += sql.substr(i, end - i + 1);
            i = end;
            continue;
        }
        // Inside a trigger body such as BEGIN UPDATE b SET x = 1; END; the first ';' is kept as
        // text, and the second, which follows END, closes the statement.
        if (c == ';' && EndsTrigger(statement)) {
            // A statement that ends here.
            if (!Trimmed(statement).empty())
                statements.push_back(statement);
            statement.clear();
            continue;
        }
        statement += c;
    }
    // A last statement with no closing ';' is still run.
    if (!Trimmed(statement).empty())
        statements.push_back(statement);
    return statements;
}

} // namespace

FixtureConnection::FixtureConnection(const std::string &path, int waitMilliseconds)
{
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_);
    SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_);
    // Gives a string of the form Driver={SQLite3 ODBC Driver};Database=<path>;Timeout=5000; and
    // the driver uses the timeout as its busy wait.
    std::u16string connect = Wide(std::string("Driver={") + SqliteDriver + "};Database=" + path +
                                  ";Timeout=" + std::to_string(waitMilliseconds) + ";");
    // SQL_DRIVER_NOPROMPT makes a failed connect report an error instead of opening a dialog.
    if (!SQL_SUCCEEDED(SQLDriverConnectW(connection_, nullptr, Sql(connect), SQL_NTS, nullptr, 0, nullptr,
                                         SQL_DRIVER_NOPROMPT)))
        failure_ = "cannot open " + path + ": " + DiagnosticOf(SQL_HANDLE_DBC, connection_);
}

FixtureConnection::~FixtureConnection()
{
    // Runs even when the connect failed; the handles allocated above are still released.
    SQLDisconnect(connection_);
    SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

bool FixtureConnection::Execute(const std::string &sql)
{
    // Statements after a failure still reach Query, which returns at once because IsOpen() is
    // false.
    for (const std::string &statement : Statements(sql))
        Query(statement);
    return IsOpen();
}

std::vector<std::vector<Value>> FixtureConnection::Query(const std::string &sql)
{
    std::vector<std::vector<Value>> rows;
    if (!IsOpen())
        return rows;
    SQLHSTMT statement = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, connection_, &statement);
    std::u16string text = Wide(sql);
    const SQLRETURN executed = SQLExecDirectW(statement, Sql(text), SQL_NTS);
    // SQL_NO_DATA, which can come from a statement that touches no rows, is not a failure.
    if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA) {
        failure_ = DiagnosticOf(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return rows;
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement, &columns);
    // Column kinds are fetched once, before any row, and are used for every row.
    std::vector<SQLSMALLINT> types(static_cast<std::size_t>(columns));
    for (SQLUSMALLINT i = 1; i <= columns; ++i) {
        SQLULEN size = 0;
        SQLSMALLINT digits = 0, nullable = 0;
        SQLDescribeColW(statement, i, nullptr, 0, nullptr, &types[i - 1], &size, &digits, &nullable);
    }
    // Statements without a result set report zero columns and skip fetching.
    while (columns > 0 && SQL_SUCCEEDED(SQLFetch(statement))) {
        std::vector<Value> row;
        for (SQLUSMALLINT i = 1; i <= columns; ++i) {
            bool isNull = false;
            // Every column is read as text, whatever its kind, and ValueOf converts it afterwards.
            const std::string value = Utf8FromUtf16(TextOf(statement, i, isNull));
            row.push_back(isNull ? Value() : ValueOf(types[i - 1], value));
        }
        rows.push_back(std::move(row));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return rows;
}
