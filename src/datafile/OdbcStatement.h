#pragma once

#include "datafile/Engine.h"
#include "datafile/EngineError.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Text for ODBC's W functions, which take UTF-16 in the driver manager's own character type.
SQLWCHAR *WideText(std::u16string &text);

// The kind of a column of an ODBC SQL type (short texts are Other; long texts, Access Memo
// columns, have types of their own); none for a type of a driver's own, whose name must tell.
std::optional<ColumnKind> KindOfSqlType(int sqlType);

// The failure of the last call on a handle, from its diagnostic records: the first record's
// SQLSTATE and native error, and every record's message.
EngineError OdbcFailure(SQLSMALLINT handleType, SQLHANDLE handle);
// The SQLSTATE of each diagnostic record of the handle, in order.
std::vector<std::string> OdbcStates(SQLSMALLINT handleType, SQLHANDLE handle);

// How a result's date columns are read: as moments, or as the text an engine without a date
// type of its own keeps in them, so that a row is found again by what it holds.
enum class DateColumns { AsMoments, AsStoredText };

// One statement on an ODBC connection: a SELECT, a write or a catalog call, run once, then
// its rows read.
class OdbcStatement {
public:
    explicit OdbcStatement(SQLHDBC connection);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement &) = delete;
    OdbcStatement &operator=(const OdbcStatement &) = delete;

    SQLHSTMT Handle() const { return handle_; }
    // Throws the statement's failure unless the call succeeded. SQL_NO_DATA is a success: a
    // write that found no row.
    void Check(SQLRETURN result) const;

    // Prepares the statement and runs it with the values bound to its '?' in order, each as
    // its column's type where that is given.
    void Run(const std::string &sql, const std::vector<Parameter> &parameters);
    // The rows the write changed.
    std::int64_t RowCount() const;
    // Every row of the result, each with its columns in order, in the kinds of their SQL types.
    std::vector<Row> FetchAll(DateColumns dates = DateColumns::AsMoments);

private:
    struct Bound;

    void Bind(SQLUSMALLINT number, const Parameter &parameter, Bound &bound);
    Value ReadColumn(SQLUSMALLINT number, SQLSMALLINT sqlType, DateColumns dates);
    Value ReadText(SQLUSMALLINT number);

    SQLHSTMT handle_ = SQL_NULL_HSTMT;
    std::vector<Bound> bound_; // what the bound parameters point to, until the statement goes
};
