/* The test driver's Access route. A connection made on a file with the Access header answers
 * the calls below as Microsoft's Access ODBC driver is documented to, so that a habit of
 * SQLite's in the program fails a test there; every other call, and every call on any other
 * connection, goes to the host's SQLite ODBC driver that holds the rows.
 *
 * - SQLColumns and SQLDescribeCol give the Access driver's types, from the declared types of
 *   the rows file: TEXT(n), VARCHAR(n) as SQL_WVARCHAR of n characters; TEXT without a length,
 *   MEMO, LONGTEXT as SQL_WLONGVARCHAR; DATETIME as SQL_TYPE_TIMESTAMP; SHORT, SMALLINT as
 *   SQL_SMALLINT; LONG, INTEGER, COUNTER as SQL_INTEGER; SINGLE, REAL as SQL_REAL; DOUBLE as
 *   SQL_DOUBLE; BIT as SQL_BIT; CURRENCY as SQL_NUMERIC (19, 4); BYTE as SQL_TINYINT.
 * - SQLPrimaryKeys is not supported (IM001); SQLSpecialColumns gives the primary key's columns
 *   as the best row identifier in its place.
 * - The identifier quote is the backquote, and a name in double quotes is refused, as Jet
 *   reads it as a text.
 * - SQLTables lists the MSys system tables beside the file's own, as SYSTEM TABLE.
 * - A Text column of a length refuses a longer text, with Jet's words.
 * - A file another program holds whole is refused at connect (HY000, native error -1032), not
 *   waited for.
 *
 * A Date/Time is a moment: the rows file keeps it as text in the form in which the SQLite ODBC
 * driver writes a bound timestamp ("2013-06-18 00:00:00.000"), so a row is found again by a
 * moment bound as a timestamp, and not by a day bound as a date. */
#define _GNU_SOURCE
#include "AccessRoute.h"

#include <ctype.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef short SqlReturn;

enum {
    SqlSuccess = 0,
    SqlError = -1,
    SqlNoData = 100,
    SqlNts = -3,
    SqlNullData = -1,
    SqlHandleStmt = 3,
    SqlDrop = 1,
    SqlCChar = 1,
    SqlIdentifierQuoteChar = 29,
    SqlBestRowId = 1,
    SqlDescTypeName = 14,
    SqlDescTableName = 15,
    MaxHandles = 256,
    MaxName = 512,
};

/* The SQLite ODBC driver's own functions. */
static void *Real(const char *name)
{
    return dlsym(RTLD_NEXT, name);
}

/* real_<function>: the SQLite ODBC driver's function of that name, of that type. */
#define REAL(function, type) \
    static type real_##function; \
    if (!real_##function) { \
        void *found = Real(#function); \
        memcpy(&real_##function, &found, sizeof found); \
    }

typedef SqlReturn (*AllocHandleFunction)(short, void *, void **);
typedef SqlReturn (*FreeHandleFunction)(short, void *);
typedef SqlReturn (*ExecDirectFunction)(void *, unsigned char *, int);
typedef SqlReturn (*FetchFunction)(void *);
typedef SqlReturn (*GetDataFunction)(void *, unsigned short, short, void *, long, long *);

static pthread_mutex_t Guard = PTHREAD_MUTEX_INITIALIZER;
static void *AccessConnections[MaxHandles];
static struct {
    void *statement;
    void *connection;
} Statements[MaxHandles];
/* A failure of this driver's own, told by SQLError once, or forgotten at the handle's next call. */
static struct {
    void *handle;
    char state[6];
    int native;
    char message[256];
} Failures[MaxHandles];


static int IsAccessConnection(void *connection)
{
    int found = 0;
    pthread_mutex_lock(&Guard);
    for (int i = 0; i < MaxHandles && !found; ++i)
        found = connection && AccessConnections[i] == connection;
    pthread_mutex_unlock(&Guard);
    return found;
}

/* The connection of a statement on the Access route; NULL for any other. */
static void *AccessConnectionOf(void *statement)
{
    void *connection = NULL;
    pthread_mutex_lock(&Guard);
    for (int i = 0; i < MaxHandles && !connection; ++i)
        if (Statements[i].statement == statement)
            connection = Statements[i].connection;
    pthread_mutex_unlock(&Guard);
    return IsAccessConnection(connection) ? connection : NULL;
}

static void Forget(void *handle)
{
    pthread_mutex_lock(&Guard);
    for (int i = 0; i < MaxHandles; ++i) {
        if (Failures[i].handle == handle)
            Failures[i].handle = NULL;
        if (Statements[i].statement == handle)
            Statements[i].statement = Statements[i].connection = NULL;
        if (AccessConnections[i] == handle)
            AccessConnections[i] = NULL;
    }
    pthread_mutex_unlock(&Guard);
}

static SqlReturn FailWithNative(void *handle, const char *state, int native, const char *message)
{
    pthread_mutex_lock(&Guard);
    for (int i = 0; i < MaxHandles; ++i)
        if (!Failures[i].handle) {
            Failures[i].handle = handle;
            snprintf(Failures[i].state, sizeof Failures[i].state, "%s", state);
            Failures[i].native = native;
            snprintf(Failures[i].message, sizeof Failures[i].message, "%s", message);
            break;
        }
    pthread_mutex_unlock(&Guard);
    return SqlError;
}

static SqlReturn Fail(void *handle, const char *state, const char *message)
{
    return FailWithNative(handle, state, 0, message);
}

/* This driver's own failure on the handle, which is then told; 0 when it has none. */
static int TakeFailure(void *handle, char *state, int *native, char *message, size_t messageSize)
{
    int found = 0;
    pthread_mutex_lock(&Guard);
    for (int i = 0; i < MaxHandles && !found; ++i)
        if (handle && Failures[i].handle == handle) {
            found = 1;
            memcpy(state, Failures[i].state, sizeof Failures[i].state);
            *native = Failures[i].native;
            snprintf(message, messageSize, "%s", Failures[i].message);
            Failures[i].handle = NULL;
        }
    pthread_mutex_unlock(&Guard);
    return found;
}

/* The end of a failure of this driver's own: the handle's next call. */
static void ClearFailure(void *handle)
{
    pthread_mutex_lock(&Guard);
    for (int i = 0; i < MaxHandles; ++i)
        if (Failures[i].handle == handle)
            Failures[i].handle = NULL;
    pthread_mutex_unlock(&Guard);
}

/* A statement text that grows as it is written. */
typedef struct {
    char *text;
    size_t length;
    size_t capacity;
} Sql;

static void Add(Sql *sql, const char *text)
{
    const size_t length = strlen(text);
    if (sql->length + length + 1 > sql->capacity) {
        size_t capacity = sql->capacity ? sql->capacity : 1024;
        while (sql->length + length + 1 > capacity)
            capacity *= 2;
        char *grown = realloc(sql->text, capacity);
        if (!grown)
            abort();
        sql->text = grown;
        sql->capacity = capacity;
    }
    memcpy(sql->text + sql->length, text, length + 1);
    sql->length += length;
}

static void AddLiteral(Sql *sql, const char *text)
{
    Add(sql, "'");
    for (const char *at = text; *at; ++at)
        Add(sql, *at == '\'' ? "''" : (char[]){*at, '\0'});
    Add(sql, "'");
}

static void AddNumber(Sql *sql, long number)
{
    char digits[32];
    snprintf(digits, sizeof digits, "%ld", number);
    Add(sql, digits);
}

/* A text argument of a catalog call, as a C string. */
static void ArgumentText(const unsigned char *text, short length, char *to, size_t size)
{
    to[0] = '\0';
    if (!text)
        return;
    const size_t given = length == SqlNts ? strlen((const char *)text) : (size_t)length;
    snprintf(to, size, "%.*s", (int)given, (const char *)text);
}

typedef struct {
    int sqlType;
    const char *name;
    long size;
    int digits;
} AccessType;

static int Has(const char *upper, const char *word)
{
    return strstr(upper, word) != NULL;
}

/* The Access driver's type for a column of the rows file, from its declared type. */
static AccessType TypeOfDeclared(const char *declared)
{
    char upper[MaxName];
    size_t i = 0;
    for (; declared[i] && i + 1 < sizeof upper; ++i)
        upper[i] = (char)toupper((unsigned char)declared[i]);
    upper[i] = '\0';
    const char *length = strchr(upper, '(');
    if (Has(upper, "CHAR") || Has(upper, "TEXT") || Has(upper, "MEMO") || !upper[0])
        return length ? (AccessType){-9, "VARCHAR", atol(length + 1), 0}
                      : (AccessType){-10, "LONGCHAR", 1073741823, 0};
    if (Has(upper, "DATE") || Has(upper, "TIME"))
        return (AccessType){93, "DATETIME", 19, 0};
    if (Has(upper, "CURRENCY") || Has(upper, "MONEY"))
        return (AccessType){2, "CURRENCY", 19, 4};
    if (Has(upper, "SMALLINT") || Has(upper, "SHORT"))
        return (AccessType){5, "SMALLINT", 5, 0};
    if (Has(upper, "BYTE") || Has(upper, "TINYINT"))
        return (AccessType){-6, "BYTE", 3, 0};
    if (Has(upper, "COUNTER") || Has(upper, "AUTOINCREMENT"))
        return (AccessType){4, "COUNTER", 10, 0};
    if (Has(upper, "BIT") || Has(upper, "YESNO") || Has(upper, "BOOL"))
        return (AccessType){-7, "BIT", 1, 0};
    if (Has(upper, "INT") || Has(upper, "LONG"))
        return (AccessType){4, "INTEGER", 10, 0};
    if (Has(upper, "REAL") || Has(upper, "SINGLE"))
        return (AccessType){7, "REAL", 7, 0};
    return (AccessType){8, "DOUBLE", 15, 0};
}

/* Runs the query on a statement of the connection's own and hands each row's first columns,
 * as text, to the row function. */
static void ForEachRow(void *connection, const char *query, int columns,
                       void (*row)(char values[][MaxName], void *context), void *context)
{
    REAL(SQLAllocHandle, AllocHandleFunction)
    REAL(SQLFreeHandle, FreeHandleFunction)
    REAL(SQLExecDirect, ExecDirectFunction)
    REAL(SQLFetch, FetchFunction)
    REAL(SQLGetData, GetDataFunction)
    void *statement = NULL;
    if (real_SQLAllocHandle(SqlHandleStmt, connection, &statement) != SqlSuccess)
        return;
    if (real_SQLExecDirect(statement, (unsigned char *)query, SqlNts) == SqlSuccess) {
        char values[8][MaxName];
        while (real_SQLFetch(statement) == SqlSuccess) {
            for (int column = 0; column < columns && column < 8; ++column) {
                long indicator = 0;
                values[column][0] = '\0';
                real_SQLGetData(statement, (unsigned short)(column + 1), SqlCChar, values[column], MaxName, &indicator);
                if (indicator == SqlNullData)
                    values[column][0] = '\0';
            }
            row(values, context);
        }
    }
    real_SQLFreeHandle(SqlHandleStmt, statement);
}

static void AddColumnRow(char values[][MaxName], void *context)
{
    /* values: table, column, declared type, not null, position from 0 */
    Sql *result = context;
    const AccessType type = TypeOfDeclared(values[2]);
    const int isText = type.sqlType == -9 || type.sqlType == -10;
    const int isMoment = type.sqlType == 93;
    Add(result, " UNION ALL SELECT NULL, NULL, ");
    AddLiteral(result, values[0]);
    Add(result, ", ");
    AddLiteral(result, values[1]);
    Add(result, ", ");
    AddNumber(result, type.sqlType);
    Add(result, ", ");
    AddLiteral(result, type.name);
    Add(result, ", ");
    AddNumber(result, type.size);
    Add(result, ", ");
    AddNumber(result, isText ? 2 * type.size : type.size);
    Add(result, isText || isMoment ? ", NULL, NULL, " : ", ");
    if (!isText && !isMoment) {
        AddNumber(result, type.digits);
        Add(result, ", 10, ");
    }
    Add(result, atoi(values[3]) ? "0" : "1");
    Add(result, ", NULL, NULL, ");
    AddNumber(result, isMoment ? 9 : type.sqlType);
    Add(result, isMoment ? ", 3, " : ", NULL, ");
    if (isText)
        AddNumber(result, 2 * type.size);
    else
        Add(result, "NULL");
    Add(result, ", ");
    AddNumber(result, atol(values[4]) + 1);
    Add(result, atoi(values[3]) ? ", 'NO'" : ", 'YES'");
}

typedef SqlReturn (*ColumnsFunction)(void *, unsigned char *, short, unsigned char *, short, unsigned char *, short,
                                     unsigned char *, short);

SqlReturn SQLColumns(void *statement, unsigned char *catalog, short catalogLength, unsigned char *schema,
                     short schemaLength, unsigned char *table, short tableLength, unsigned char *column,
                     short columnLength)
{
    REAL(SQLColumns, ColumnsFunction)
    REAL(SQLExecDirect, ExecDirectFunction)
    ClearFailure(statement);
    void *connection = AccessConnectionOf(statement);
    if (!connection)
        return real_SQLColumns(statement, catalog, catalogLength, schema, schemaLength, table, tableLength, column,
                               columnLength);
    char pattern[MaxName];
    ArgumentText(table, tableLength, pattern, sizeof pattern);
    Sql query = {0};
    Add(&query, "SELECT m.name, p.name, p.type, p.\"notnull\", p.cid FROM sqlite_master m, pragma_table_info(m.name) p "
                "WHERE m.type = 'table' AND m.name LIKE ");
    AddLiteral(&query, pattern[0] ? pattern : "%");
    Add(&query, " ESCAPE '\\' ORDER BY m.name, p.cid");
    Sql result = {0};
    Add(&result, "SELECT NULL AS TABLE_CAT, NULL AS TABLE_SCHEM, NULL AS TABLE_NAME, NULL AS COLUMN_NAME, "
                 "NULL AS DATA_TYPE, NULL AS TYPE_NAME, NULL AS COLUMN_SIZE, NULL AS BUFFER_LENGTH, "
                 "NULL AS DECIMAL_DIGITS, NULL AS NUM_PREC_RADIX, NULL AS NULLABLE, NULL AS REMARKS, "
                 "NULL AS COLUMN_DEF, NULL AS SQL_DATA_TYPE, NULL AS SQL_DATETIME_SUB, "
                 "NULL AS CHAR_OCTET_LENGTH, NULL AS ORDINAL_POSITION, NULL AS IS_NULLABLE WHERE 0");
    ForEachRow(connection, query.text, 5, AddColumnRow, &result);
    const SqlReturn answer = real_SQLExecDirect(statement, (unsigned char *)result.text, SqlNts);
    free(query.text);
    free(result.text);
    return answer;
}

typedef SqlReturn (*TablesFunction)(void *, unsigned char *, short, unsigned char *, short, unsigned char *, short,
                                    unsigned char *, short);

SqlReturn SQLTables(void *statement, unsigned char *catalog, short catalogLength, unsigned char *schema,
                    short schemaLength, unsigned char *table, short tableLength, unsigned char *type,
                    short typeLength)
{
    REAL(SQLTables, TablesFunction)
    REAL(SQLExecDirect, ExecDirectFunction)
    ClearFailure(statement);
    if (!AccessConnectionOf(statement))
        return real_SQLTables(statement, catalog, catalogLength, schema, schemaLength, table, tableLength, type,
                              typeLength);
    char pattern[MaxName], types[MaxName];
    ArgumentText(table, tableLength, pattern, sizeof pattern);
    ArgumentText(type, typeLength, types, sizeof types);
    Sql query = {0};
    Add(&query, "SELECT * FROM (SELECT NULL AS TABLE_CAT, NULL AS TABLE_SCHEM, name AS TABLE_NAME, "
                "'TABLE' AS TABLE_TYPE, NULL AS REMARKS FROM sqlite_master "
                "WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    static const char *const SystemTables[] = {"MSysACEs", "MSysObjects", "MSysQueries", "MSysRelationships"};
    for (size_t i = 0; i < sizeof SystemTables / sizeof *SystemTables; ++i) {
        Add(&query, " UNION ALL SELECT NULL, NULL, ");
        AddLiteral(&query, SystemTables[i]);
        Add(&query, ", 'SYSTEM TABLE', NULL");
    }
    Add(&query, ") WHERE TABLE_NAME LIKE ");
    AddLiteral(&query, pattern[0] ? pattern : "%");
    Add(&query, " ESCAPE '\\'");
    if (types[0]) {
        /* TABLE, 'TABLE','SYSTEM TABLE' or TABLE, VIEW: one of the types named. */
        Add(&query, " AND (',' || replace(replace(upper(");
        AddLiteral(&query, types);
        Add(&query, "), '''', ''), ', ', ',') || ',') LIKE '%,' || TABLE_TYPE || ',%'");
    }
    Add(&query, " ORDER BY TABLE_TYPE, TABLE_NAME");
    const SqlReturn answer = real_SQLExecDirect(statement, (unsigned char *)query.text, SqlNts);
    free(query.text);
    return answer;
}

typedef SqlReturn (*DescribeColFunction)(void *, unsigned short, unsigned char *, short, short *, short *,
                                         unsigned long *, short *, short *);
typedef SqlReturn (*ColAttributeFunction)(void *, unsigned short, unsigned short, void *, short, short *, long *);

SqlReturn SQLDescribeCol(void *statement, unsigned short column, unsigned char *name, short nameSize,
                         short *nameLength, short *sqlType, unsigned long *size, short *digits, short *nullable)
{
    REAL(SQLDescribeCol, DescribeColFunction)
    REAL(SQLColAttribute, ColAttributeFunction)
    ClearFailure(statement);
    const SqlReturn answer =
        real_SQLDescribeCol(statement, column, name, nameSize, nameLength, sqlType, size, digits, nullable);
    if (answer != SqlSuccess || !AccessConnectionOf(statement))
        return answer;
    /* A column of a table has its declared type; an expression keeps the driver's answer. */
    char declared[MaxName] = {0}, table[MaxName] = {0};
    short length = 0;
    if (real_SQLColAttribute(statement, column, SqlDescTableName, table, sizeof table, &length, NULL) != SqlSuccess
        || !table[0]
        || real_SQLColAttribute(statement, column, SqlDescTypeName, declared, sizeof declared, &length, NULL)
               != SqlSuccess)
        return answer;
    const AccessType type = TypeOfDeclared(declared);
    if (sqlType)
        *sqlType = (short)type.sqlType;
    if (size)
        *size = (unsigned long)type.size;
    if (digits)
        *digits = (short)type.digits;
    return answer;
}

static void AddKeyColumnRow(char values[][MaxName], void *context)
{
    /* values: column, declared type */
    Sql *result = context;
    const AccessType type = TypeOfDeclared(values[1]);
    Add(result, " UNION ALL SELECT 2, ");
    AddLiteral(result, values[0]);
    Add(result, ", ");
    AddNumber(result, type.sqlType);
    Add(result, ", ");
    AddLiteral(result, type.name);
    Add(result, ", ");
    AddNumber(result, type.size);
    Add(result, ", ");
    AddNumber(result, type.size);
    Add(result, ", ");
    AddNumber(result, type.digits);
    Add(result, ", 1");
}

typedef SqlReturn (*SpecialColumnsFunction)(void *, unsigned short, unsigned char *, short, unsigned char *, short,
                                            unsigned char *, short, unsigned short, unsigned short);

/* The best row identifier is the primary key's index, as Jet answers it; no row version. */
SqlReturn SQLSpecialColumns(void *statement, unsigned short identifierType, unsigned char *catalog,
                            short catalogLength, unsigned char *schema, short schemaLength, unsigned char *table,
                            short tableLength, unsigned short scope, unsigned short nullable)
{
    REAL(SQLSpecialColumns, SpecialColumnsFunction)
    REAL(SQLExecDirect, ExecDirectFunction)
    ClearFailure(statement);
    void *connection = AccessConnectionOf(statement);
    if (!connection)
        return real_SQLSpecialColumns(statement, identifierType, catalog, catalogLength, schema, schemaLength,
                                      table, tableLength, scope, nullable);
    char name[MaxName];
    ArgumentText(table, tableLength, name, sizeof name);
    Sql result = {0};
    Add(&result, "SELECT NULL AS SCOPE, NULL AS COLUMN_NAME, NULL AS DATA_TYPE, NULL AS TYPE_NAME, "
                 "NULL AS COLUMN_SIZE, NULL AS BUFFER_LENGTH, NULL AS DECIMAL_DIGITS, NULL AS PSEUDO_COLUMN WHERE 0");
    if (identifierType == SqlBestRowId) {
        Sql query = {0};
        Add(&query, "SELECT name, type FROM pragma_table_info(");
        AddLiteral(&query, name);
        Add(&query, ") WHERE pk > 0 ORDER BY pk");
        ForEachRow(connection, query.text, 2, AddKeyColumnRow, &result);
        free(query.text);
    }
    const SqlReturn answer = real_SQLExecDirect(statement, (unsigned char *)result.text, SqlNts);
    free(result.text);
    return answer;
}

typedef SqlReturn (*PrimaryKeysFunction)(void *, unsigned char *, short, unsigned char *, short, unsigned char *,
                                         short);

SqlReturn SQLPrimaryKeys(void *statement, unsigned char *catalog, short catalogLength, unsigned char *schema,
                         short schemaLength, unsigned char *table, short tableLength)
{
    REAL(SQLPrimaryKeys, PrimaryKeysFunction)
    ClearFailure(statement);
    if (AccessConnectionOf(statement))
        return Fail(statement, "IM001", "[Microsoft][ODBC Driver Manager] Driver does not support this function");
    return real_SQLPrimaryKeys(statement, catalog, catalogLength, schema, schemaLength, table, tableLength);
}

/* A '"' outside a text in quotes: Jet reads "name" as a text, never as a name. */
static int HasDoubleQuotedName(const unsigned char *text, int length)
{
    const size_t end = length == SqlNts ? strlen((const char *)text) : (size_t)length;
    int inText = 0;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\'')
            inText = !inText;
        else if (text[i] == '"' && !inText)
            return 1;
    }
    return 0;
}

static SqlReturn RefuseDoubleQuotes(void *statement)
{
    return Fail(statement, "42000",
                "[Microsoft][ODBC Microsoft Access Driver] Syntax error: a name in double quotes is a text.");
}

typedef SqlReturn (*PrepareFunction)(void *, unsigned char *, int);

SqlReturn SQLPrepare(void *statement, unsigned char *text, int length)
{
    REAL(SQLPrepare, PrepareFunction)
    ClearFailure(statement);
    if (text && AccessConnectionOf(statement) && HasDoubleQuotedName(text, length))
        return RefuseDoubleQuotes(statement);
    return real_SQLPrepare(statement, text, length);
}

SqlReturn SQLExecDirect(void *statement, unsigned char *text, int length)
{
    REAL(SQLExecDirect, ExecDirectFunction)
    ClearFailure(statement);
    if (text && AccessConnectionOf(statement) && HasDoubleQuotedName(text, length))
        return RefuseDoubleQuotes(statement);
    return real_SQLExecDirect(statement, text, length);
}

typedef SqlReturn (*GetInfoFunction)(void *, unsigned short, void *, short, short *);

SqlReturn SQLGetInfo(void *connection, unsigned short type, void *value, short size, short *length)
{
    REAL(SQLGetInfo, GetInfoFunction)
    if (type != SqlIdentifierQuoteChar || !IsAccessConnection(connection))
        return real_SQLGetInfo(connection, type, value, size, length);
    if (value && size > 1)
        memcpy(value, "`", 2);
    if (length)
        *length = 1;
    return SqlSuccess;
}

static void TrackStatement(void *statement, void *connection)
{
    pthread_mutex_lock(&Guard);
    for (int i = 0; i < MaxHandles; ++i)
        if (!Statements[i].statement) {
            Statements[i].statement = statement;
            Statements[i].connection = connection;
            break;
        }
    pthread_mutex_unlock(&Guard);
}

SqlReturn SQLAllocHandle(short type, void *input, void **output)
{
    REAL(SQLAllocHandle, AllocHandleFunction)
    const SqlReturn answer = real_SQLAllocHandle(type, input, output);
    if (answer == SqlSuccess && type == SqlHandleStmt && output)
        TrackStatement(*output, input);
    return answer;
}

typedef SqlReturn (*AllocStmtFunction)(void *, void **);

SqlReturn SQLAllocStmt(void *connection, void **statement)
{
    REAL(SQLAllocStmt, AllocStmtFunction)
    const SqlReturn answer = real_SQLAllocStmt(connection, statement);
    if (answer == SqlSuccess && statement)
        TrackStatement(*statement, connection);
    return answer;
}

SqlReturn SQLFreeHandle(short type, void *handle)
{
    REAL(SQLFreeHandle, FreeHandleFunction)
    Forget(handle);
    return real_SQLFreeHandle(type, handle);
}

typedef SqlReturn (*FreeStmtFunction)(void *, unsigned short);

SqlReturn SQLFreeStmt(void *statement, unsigned short option)
{
    REAL(SQLFreeStmt, FreeStmtFunction)
    if (option == SqlDrop)
        Forget(statement);
    return real_SQLFreeStmt(statement, option);
}

typedef SqlReturn (*DisconnectFunction)(void *);

SqlReturn SQLDisconnect(void *connection)
{
    REAL(SQLDisconnect, DisconnectFunction)
    Forget(connection);
    return real_SQLDisconnect(connection);
}

typedef SqlReturn (*ErrorFunction)(void *, void *, void *, unsigned char *, int *, unsigned char *, short, short *);

/* The driver manager reads a failure of the driver's through SQLError, each record once. */
SqlReturn SQLError(void *environment, void *connection, void *statement, unsigned char *state, int *native,
                   unsigned char *message, short size, short *length)
{
    REAL(SQLError, ErrorFunction)
    char ownState[6], ownMessage[256];
    int ownNative = 0;
    void *handle = statement ? statement : connection;
    if (!TakeFailure(handle, ownState, &ownNative, ownMessage, sizeof ownMessage))
        return real_SQLError(environment, connection, statement, state, native, message, size, length);
    if (state)
        memcpy(state, ownState, sizeof ownState);
    if (native)
        *native = ownNative;
    if (message && size > 0)
        snprintf((char *)message, (size_t)size, "%s", ownMessage);
    if (length)
        *length = (short)strlen(ownMessage);
    return SqlSuccess;
}

static void AddName(Sql *sql, const char *name)
{
    Add(sql, "\"");
    for (const char *at = name; *at; ++at)
        Add(sql, *at == '"' ? "\"\"" : (char[]){*at, '\0'});
    Add(sql, "\"");
}

typedef struct {
    Sql statements[MaxHandles];
    int count;
} LengthChecks;

/* For a Text column of a length, the triggers that refuse a longer text as Jet does. */
static void AddLengthCheck(char values[][MaxName], void *context)
{
    /* values: table, column, declared type */
    LengthChecks *checks = context;
    const AccessType type = TypeOfDeclared(values[2]);
    static const char *const Events[] = {"INSERT", "UPDATE OF"};
    for (int event = 0; event < 2 && type.sqlType == -9 && checks->count < MaxHandles; ++event) {
        Sql *trigger = &checks->statements[checks->count++];
        Add(trigger, "CREATE TEMP TRIGGER IF NOT EXISTS orva_length_");
        AddNumber(trigger, checks->count);
        Add(trigger, " BEFORE ");
        Add(trigger, Events[event]);
        Add(trigger, " ");
        if (event == 1) {
            AddName(trigger, values[1]);
            Add(trigger, " ON main.");
        } else {
            Add(trigger, "ON main.");
        }
        AddName(trigger, values[0]);
        Add(trigger, " WHEN length(NEW.");
        AddName(trigger, values[1]);
        Add(trigger, ") > ");
        AddNumber(trigger, type.size);
        Add(trigger, " BEGIN SELECT RAISE(ABORT, 'The field is too small to accept the amount of data you "
                     "attempted to add. Try inserting or pasting less data.'); END");
    }
}

void AccessRouteBegins(void *connection)
{
    REAL(SQLAllocHandle, AllocHandleFunction)
    REAL(SQLFreeHandle, FreeHandleFunction)
    REAL(SQLExecDirect, ExecDirectFunction)
    pthread_mutex_lock(&Guard);
    for (int i = 0; i < MaxHandles; ++i)
        if (!AccessConnections[i]) {
            AccessConnections[i] = connection;
            break;
        }
    pthread_mutex_unlock(&Guard);
    /* Triggers of the connection's own (TEMP): the rows file is not written. */
    LengthChecks checks;
    memset(&checks, 0, sizeof checks);
    ForEachRow(connection,
               "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
               "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
               3, AddLengthCheck, &checks);
    void *statement = NULL;
    if (real_SQLAllocHandle(SqlHandleStmt, connection, &statement) == SqlSuccess) {
        for (int i = 0; i < checks.count; ++i)
            real_SQLExecDirect(statement, (unsigned char *)checks.statements[i].text, SqlNts);
        real_SQLFreeHandle(SqlHandleStmt, statement);
    }
    for (int i = 0; i < checks.count; ++i)
        free(checks.statements[i].text);
}

typedef int (*OpenFunction)(const char *, void **, int, const char *);
typedef int (*ExecFunction)(void *, const char *, void *, void *, char **);
typedef int (*CloseFunction)(void *);

/* Whether another program holds the rows file whole, so that not even a reader gets in. The
 * SQLite ODBC driver's library brings SQLite's along, whose functions are found by name. */
static int HeldWhole(const char *rowsPath)
{
    enum { SqliteOpenReadOnly = 1, SqliteBusy = 5 };
    OpenFunction open;
    ExecFunction exec;
    CloseFunction close;
    void *found[3] = {dlsym(RTLD_DEFAULT, "sqlite3_open_v2"), dlsym(RTLD_DEFAULT, "sqlite3_exec"),
                      dlsym(RTLD_DEFAULT, "sqlite3_close")};
    if (!found[0] || !found[1] || !found[2])
        return 0;
    memcpy(&open, &found[0], sizeof open);
    memcpy(&exec, &found[1], sizeof exec);
    memcpy(&close, &found[2], sizeof close);
    void *rows = NULL;
    int held = 0;
    if (open(rowsPath, &rows, SqliteOpenReadOnly, NULL) == 0)
        held = exec(rows, "SELECT count(*) FROM sqlite_master", NULL, NULL, NULL) == SqliteBusy;
    close(rows);
    return held;
}

SqlReturn AccessRouteRefusesHeldFile(void *connection, const char *rowsPath)
{
    if (!HeldWhole(rowsPath))
        return SqlSuccess;
    return FailWithNative(connection, "HY000", -1032,
                          "[Microsoft][ODBC Microsoft Access Driver] The Microsoft Access database engine cannot "
                          "open or write to the file '(unknown)'. It is already opened exclusively by another "
                          "user, or you need permission to view and write its data.");
}
