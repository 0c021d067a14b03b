#include "datafile/OdbcStatement.h"

#include "foundation/Text.h"

#include <limits>
#include <optional>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC's wide characters are UTF-16 units");

SQLWCHAR *WideText(std::u16string &text)
{
    return reinterpret_cast<SQLWCHAR *>(text.data());
}

std::optional<ColumnKind> KindOfSqlType(int sqlType)
{
    switch (sqlType) {
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return ColumnKind::LongText;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        return ColumnKind::Other;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return ColumnKind::Date;
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return ColumnKind::Numeric;
    default:
        return std::nullopt;
    }
}

namespace {

constexpr SQLSMALLINT StateLength = 6;         // five characters and the terminator
constexpr SQLSMALLINT MessageLength = 1024;
constexpr std::size_t TextChunk = 2048;        // UTF-16 units read at a time, terminator included
// Texts longer than this go to the driver as long texts, which Access takes for Memo columns.
constexpr std::size_t LongestShortText = 254;

struct Diagnostic {
    std::string sqlState;
    int nativeError = 0;
    std::string message;
};

std::vector<Diagnostic> Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    std::vector<Diagnostic> records;
    for (SQLSMALLINT number = 1;; ++number) {
        std::u16string state(StateLength, u'\0');
        std::u16string message(MessageLength, u'\0');
        SQLINTEGER nativeError = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN result = SQLGetDiagRecW(handleType, handle, number, WideText(state), &nativeError,
                                                WideText(message), MessageLength, &length);
        if (!SQL_SUCCEEDED(result))
            return records;
        state.resize(StateLength - 1);
        message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), MessageLength - 1));
        records.push_back({Utf8FromUtf16(state), static_cast<int>(nativeError), Utf8FromUtf16(message)});
    }
}

// How one parameter goes over: the C type of its storage, its SQL type, size and digits, and
// where its value stands.
struct ParameterBinding {
    SQLSMALLINT valueType;
    SQLSMALLINT parameterType;
    SQLULEN columnSize;
    SQLSMALLINT digits;
    SQLPOINTER data;
    SQLLEN bufferLength;
};

bool IsTextType(int sqlType)
{
    // Of ODBC's own types, only the texts are of no other kind.
    const std::optional<ColumnKind> kind = KindOfSqlType(sqlType);
    return kind == ColumnKind::Other || kind == ColumnKind::LongText;
}

bool IsNumberType(int sqlType)
{
    return KindOfSqlType(sqlType) == ColumnKind::Numeric;
}

bool IsAnyType(int)
{
    return true;
}

bool IsDayType(int sqlType)
{
    return sqlType == SQL_TYPE_DATE || sqlType == SQL_DATE;
}

bool IsMomentType(int sqlType)
{
    return sqlType == SQL_TYPE_TIMESTAMP || sqlType == SQL_TIMESTAMP;
}

// The column's own SQL type, its size and digits, where it is of the family that takes the
// value; else the type, size and no digits that the value's own kind goes as.
void AsColumnType(ParameterBinding &binding, const ColumnType &column, bool (*takesValue)(int))
{
    if (column.sqlType == 0 || !takesValue(column.sqlType))
        return;
    binding.parameterType = static_cast<SQLSMALLINT>(column.sqlType);
    if (column.size > 0 && !IsTextType(column.sqlType))
        binding.columnSize = column.size;
    binding.digits = static_cast<SQLSMALLINT>(column.digits);
}

Value ValueOf(SQLINTEGER integer)
{
    return Value(static_cast<long long>(integer));
}

Value ValueOf(SQLBIGINT integer)
{
    return Value(static_cast<long long>(integer));
}

Value ValueOf(SQLREAL single)
{
    return Value::Single(single);
}

Value ValueOf(SQLDOUBLE real)
{
    return Value(real);
}

Value ValueOf(const SQL_TIMESTAMP_STRUCT &moment)
{
    return Value(DateTime{moment.year, moment.month, moment.day, moment.hour, moment.minute, moment.second});
}

// A column of fixed size read into a Field through the C type cType.
template <typename Field>
Value ReadField(const OdbcStatement &statement, SQLUSMALLINT number, SQLSMALLINT cType)
{
    Field field{};
    SQLLEN indicator = 0;
    statement.Check(SQLGetData(statement.Handle(), number, cType, &field, 0, &indicator));
    return indicator == SQL_NULL_DATA ? Value() : ValueOf(field);
}

} // namespace

EngineError OdbcFailure(SQLSMALLINT handleType, SQLHANDLE handle)
{
    const std::vector<Diagnostic> records = Diagnostics(handleType, handle);
    std::vector<std::string> messages;
    for (const Diagnostic &record : records)
        messages.push_back(record.message);
    if (records.empty())
        return EngineError::FromOdbc("", 0, "The ODBC driver reported a failure without saying which.");
    return EngineError::FromOdbc(records.front().sqlState, records.front().nativeError, Join(messages, " "));
}

std::vector<std::string> OdbcStates(SQLSMALLINT handleType, SQLHANDLE handle)
{
    std::vector<std::string> states;
    for (const Diagnostic &record : Diagnostics(handleType, handle))
        states.push_back(record.sqlState);
    return states;
}

// The storage a bound parameter points to.
struct OdbcStatement::Bound {
    SQLLEN indicator = 0;
    SQLINTEGER integer = 0;
    SQLBIGINT bigInteger = 0;
    SQLDOUBLE real = 0;
    SQLREAL single = 0;
    SQL_DATE_STRUCT day{};
    SQL_TIMESTAMP_STRUCT moment{};
    std::u16string text;
};

OdbcStatement::OdbcStatement(SQLHDBC connection)
{
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle_)))
        throw OdbcFailure(SQL_HANDLE_DBC, connection);
}

OdbcStatement::~OdbcStatement()
{
    SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

void OdbcStatement::Check(SQLRETURN result) const
{
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA)
        throw OdbcFailure(SQL_HANDLE_STMT, handle_);
}

void OdbcStatement::Run(const std::string &sql, const std::vector<Parameter> &parameters)
{
    std::u16string text = Utf16FromUtf8(sql);
    Check(SQLPrepareW(handle_, WideText(text), SQL_NTS));
    bound_.clear();
    bound_.reserve(parameters.size()); // the driver keeps pointers into each element
    for (std::size_t i = 0; i < parameters.size(); ++i)
        Bind(static_cast<SQLUSMALLINT>(i + 1), parameters[i], bound_.emplace_back());
    Check(SQLExecute(handle_));
}

// A value goes over as its column's own type, so that a driver with types of its own (Access)
// compares it as that column's values: a Date/Time as a moment, time of day included, a Memo's
// text as a long text. Without a column type it goes as its kind says: whole numbers as 32-bit
// integers when they fit (the Access driver takes no 64-bit parameters), texts longer than a
// Text column holds as long texts, a day as a date (an engine keeping dates as text stores the
// day alone), a moment with a time of day as a timestamp.
void OdbcStatement::Bind(SQLUSMALLINT number, const Parameter &parameter, Bound &bound)
{
    const Value &value = parameter.value;
    ParameterBinding binding{SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0}; // a Null as text
    switch (value.GetKind()) {
    case Value::Kind::Null:
        bound.indicator = SQL_NULL_DATA;
        AsColumnType(binding, parameter.type, IsAnyType);
        break;
    case Value::Kind::Integer: {
        const std::int64_t integer = value.AsInteger();
        if (integer >= std::numeric_limits<SQLINTEGER>::min() && integer <= std::numeric_limits<SQLINTEGER>::max()) {
            bound.integer = static_cast<SQLINTEGER>(integer);
            binding = {SQL_C_SLONG, SQL_INTEGER, 10, 0, &bound.integer, 0};
        } else {
            bound.bigInteger = static_cast<SQLBIGINT>(integer);
            binding = {SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &bound.bigInteger, 0};
        }
        AsColumnType(binding, parameter.type, IsNumberType);
        break;
    }
    case Value::Kind::Real:
        bound.real = value.AsReal();
        binding = {SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &bound.real, 0};
        AsColumnType(binding, parameter.type, IsNumberType);
        break;
    case Value::Kind::Single:
        bound.single = value.AsSingle();
        binding = {SQL_C_FLOAT, SQL_REAL, 7, 0, &bound.single, 0};
        AsColumnType(binding, parameter.type, IsNumberType);
        break;
    case Value::Kind::Text: {
        bound.text = Utf16FromUtf8(value.AsText());
        const std::size_t units = bound.text.size();
        const SQLSMALLINT textType = units > LongestShortText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        bound.indicator = static_cast<SQLLEN>(units * sizeof(char16_t));
        binding = {SQL_C_WCHAR, textType, std::max<SQLULEN>(units, 1), 0, WideText(bound.text),
                   static_cast<SQLLEN>((units + 1) * sizeof(char16_t))};
        AsColumnType(binding, parameter.type, IsTextType);
        break;
    }
    case Value::Kind::Date: {
        const DateTime &date = value.AsDate();
        const int columnType = parameter.type.sqlType;
        const bool asDay = IsDayType(columnType) || (!IsMomentType(columnType) && date.IsMidnight());
        if (asDay) {
            bound.day = {static_cast<SQLSMALLINT>(date.year), static_cast<SQLUSMALLINT>(date.month),
                         static_cast<SQLUSMALLINT>(date.day)};
            binding = {SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &bound.day, 0};
        } else {
            bound.moment = {static_cast<SQLSMALLINT>(date.year), static_cast<SQLUSMALLINT>(date.month),
                            static_cast<SQLUSMALLINT>(date.day), static_cast<SQLUSMALLINT>(date.hour),
                            static_cast<SQLUSMALLINT>(date.minute), static_cast<SQLUSMALLINT>(date.second), 0};
            binding = {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &bound.moment, 0};
        }
        break;
    }
    }
    Check(SQLBindParameter(handle_, number, SQL_PARAM_INPUT, binding.valueType, binding.parameterType,
                           binding.columnSize, binding.digits, binding.data, binding.bufferLength,
                           &bound.indicator));
}

std::int64_t OdbcStatement::RowCount() const
{
    SQLLEN rows = 0;
    Check(SQLRowCount(handle_, &rows));
    return rows;
}

std::vector<Row> OdbcStatement::FetchAll(DateColumns dates)
{
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(handle_, &count));
    std::vector<SQLSMALLINT> types(static_cast<std::size_t>(count));
    for (SQLSMALLINT column = 0; column < count; ++column) {
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        Check(SQLDescribeColW(handle_, static_cast<SQLUSMALLINT>(column + 1), nullptr, 0, nullptr,
                              &types[static_cast<std::size_t>(column)], &size, &digits, &nullable));
    }
    std::vector<Row> rows;
    for (SQLRETURN result = SQLFetch(handle_); result != SQL_NO_DATA; result = SQLFetch(handle_)) {
        Check(result);
        Row row;
        row.reserve(types.size());
        // In column order: the Access driver reads fields only forwards.
        for (std::size_t column = 0; column < types.size(); ++column)
            row.push_back(ReadColumn(static_cast<SQLUSMALLINT>(column + 1), types[column], dates));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Whole numbers, doubles, single-precision numbers and moments as themselves (dates as the
// stored text where asked); anything else as text.
Value OdbcStatement::ReadColumn(SQLUSMALLINT number, SQLSMALLINT sqlType, DateColumns dates)
{
    if (dates == DateColumns::AsStoredText && (IsDayType(sqlType) || IsMomentType(sqlType)))
        return ReadText(number);
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
        return ReadField<SQLINTEGER>(*this, number, SQL_C_SLONG);
    case SQL_BIGINT:
        return ReadField<SQLBIGINT>(*this, number, SQL_C_SBIGINT);
    case SQL_REAL:
        return ReadField<SQLREAL>(*this, number, SQL_C_FLOAT);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return ReadField<SQLDOUBLE>(*this, number, SQL_C_DOUBLE);
    case SQL_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
        return ReadField<SQL_TIMESTAMP_STRUCT>(*this, number, SQL_C_TYPE_TIMESTAMP);
    default:
        return ReadText(number);
    }
}

// A text of any length, read in chunks.
Value OdbcStatement::ReadText(SQLUSMALLINT number)
{
    std::u16string text;
    std::u16string chunk(TextChunk, u'\0');
    const SQLLEN chunkBytes = static_cast<SQLLEN>(TextChunk * sizeof(char16_t));
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = SQLGetData(handle_, number, SQL_C_WCHAR, WideText(chunk), chunkBytes, &indicator);
        if (result == SQL_NO_DATA)
            break;
        Check(result);
        if (indicator == SQL_NULL_DATA)
            return Value();
        const bool more = result == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= chunkBytes);
        const std::size_t units = more ? TextChunk - 1 : static_cast<std::size_t>(indicator) / sizeof(char16_t);
        text.append(chunk, 0, units);
        if (!more)
            break;
    }
    return Value(Utf8FromUtf16(text));
}
