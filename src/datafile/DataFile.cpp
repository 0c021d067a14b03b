/*
 * Opens the data file through an engine chosen from its header and the ODBC driver map, and sends
 * every later operation to that engine. The engine is kept in a Connection shared with each
 * recordset that OpenQuery hands out, so closing here closes it for them too. OpenDataFile reports
 * a failure in openFailure_ rather than throwing. Every other method reaches the engine through
 * OpenEngine, which throws ObjectClosed when none is open. CopyTo builds its copy under a .partial
 * name and renames it, and DifferingRows lets the engine compare the two files where it can, else
 * compares rows in memory.
 */
#include "datafile/DataFile.h"

#include "datafile/ObjectClosed.h"
#include "datafile/OdbcEngine.h"
#include "datafile/SqliteEngine.h"
#include "foundation/FileOperations.h"
#include "foundation/FilePath.h"
#include "foundation/RunError.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// SQLite files are opened through SQLite's own C API, Access files through ODBC.
std::map<DataFileFormat, OdbcDrivers> DefaultOdbcDrivers()
{
    // Only Jet/ACE has an entry, so an SQLite file misses the lookup in OpenDataFile and goes to
    // OpenSqliteEngine.
    return {{DataFileFormat::JetOrAce, OdbcDrivers::MicrosoftAccess()}};
}

} // namespace

DataFile::DataFile() : connection_(std::make_shared<Connection>()), odbcDrivers_(DefaultOdbcDrivers())
{
}

DataFile::~DataFile()
{
    CloseDataFile();
}

void DataFile::OpenDataFile()
{
    // Closing first means a failed open leaves no engine from a previous file and leaves IsOpen
    // false.
    CloseDataFile();
    openFailure_.clear();
    openFailureKind_ = FailureKind::Other;

    std::error_code error;
    const fs::path path = PathFromUtf8(dataPath_);
    // The error_code overloads do not throw; a path whose existence cannot be checked counts as
    // missing.
    if (dataPath_.empty() || !fs::exists(path, error)) {
        openFailure_ = "no such file";
        return;
    }
    if (!fs::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary)) {
        openFailure_ = "not a readable file";
        return;
    }
    const DataFileFormat format = DetectDataFileFormat(dataPath_);
    if (format == DataFileFormat::Unknown) {
        openFailure_ = "not a data file of a known format";
        return;
    }
    const auto odbc = odbcDrivers_.find(format);
    const std::string absolute = AbsolutePath(dataPath_);
    try {
        connection_->engine = odbc != odbcDrivers_.end()
            ? OpenOdbcEngine(NativeSeparators(absolute), odbc->second, readOnly_)
            : OpenSqliteEngine(absolute, readOnly_);
    } catch (const EngineError &failure) {
        openFailureKind_ = failure.Kind();
        // Path-too-long and disk errors get the data-file wording. For an ODBC format the message
        // is replaced with one naming the format, e.g. for a missing driver: "Access data file
        // (Jet/ACE) recognised, but no <title> is installed".
        openFailure_ = failure.Kind() == FailureKind::PathTooLong || failure.Kind() == FailureKind::DiskError
            ? ExplainedForDataFile(failure).Description()
            : failure.Description();
        if (odbc != odbcDrivers_.end()) {
            const std::string recognised = DataFileFormatName(format) + " recognised, but ";
            openFailure_ = failure.Kind() == FailureKind::DriverMissing
                ? recognised + "no " + odbc->second.title + " is installed"
                : recognised + "the " + odbc->second.title + " did not open it: " + failure.Description();
        }
        return;
    }
    connection_->readOnly = readOnly_;
    // This is set only on success. IsOpen compares it with dataPath_, so a SetDataPath to another
    // path makes IsOpen false while the engine stays open.
    openPath_ = dataPath_;
}

void DataFile::SetOdbcDrivers(DataFileFormat format, OdbcDrivers drivers)
{
    odbcDrivers_[format] = std::move(drivers);
}

bool DataFile::IsOpen() const
{
    return !openPath_.empty() && openPath_ == dataPath_;
}

Engine &DataFile::OpenEngine() const
{
    if (!connection_->engine)
        throw ObjectClosed();
    return *connection_->engine;
}

std::unique_ptr<Recordset> DataFile::OpenQuery(const Query &query)
{
    Engine &engine = OpenEngine();
    // The SQL uses the table name as the schema spells it, and the WHERE column is taken from
    // schema.columns; the value is bound with that column's type.
    TableSchema schema = engine.ReadSchema(query.table);

    std::string text = "SELECT * FROM " + engine.QuoteIdentifier(schema.name);
    std::vector<Parameter> values;
    if (!query.column.empty()) {
        const int column = schema.IndexOf(query.column);
        if (column < 0)
            throw RunError(ErrNo::NoValueGiven,
                           "Table '" + schema.name + "' has no column named '" + query.column + "'.");
        text += " WHERE " + engine.QuoteIdentifier(schema.columns[column]) + " = ?";
        values.push_back({query.value, schema.TypeOf(column)});
    }
    std::vector<Row> rows = engine.Select(text, values, schema);
    // The recordset shares connection_, so its Updates see the transaction flag and change count
    // kept there.
    return std::make_unique<Recordset>(connection_, std::move(schema), std::move(rows));
}

void DataFile::CloseDataFile()
{
    // Closing the engine ends a transaction it still has without storing it.
    connection_->engine.reset();
    connection_->inTransaction = false;
    openPath_.clear();
}

bool DataFile::InTransaction() const
{
    return connection_->inTransaction;
}

void DataFile::CheckIntact()
{
    try {
        OpenEngine().CheckIntact();
    } catch (const EngineError &failure) {
        // An EngineError is turned into the data file's wording; CheckWritable does the same for a
        // RunError.
        throw ExplainedForDataFile(failure);
    }
}

void DataFile::CheckWritable()
{
    try {
        OpenEngine().CheckWritable();
    } catch (const RunError &failure) {
        throw ExplainedForDataFile(failure);
    }
}

void DataFile::CopyTo(const std::string &path)
{
    const std::string partial = path + ".partial";
    const auto failed = [&](const std::string &reason) {
        RemoveFile(partial);
        return RunError(ErrNo::PathFileAccess, "The backup copy " + path + " could not be made (" + reason + ").");
    };
    std::error_code error;
    // This is checked before .partial is touched, so an existing file is never replaced.
    if (fs::exists(PathFromUtf8(path), error))
        throw failed("a file of that name exists");
    // A copy stopped before its end leaves only this name behind.
    RemoveFile(partial);
    try {
        OpenEngine().CopyTo(partial);
    } catch (const RunError &failure) {
        // A damaged or held data file is told as such; anything else is the copy's failure, a
        // full disk or an I/O error with its own number.
        RemoveFile(partial);
        if (failure.Number() == ErrNo::DataFileDamaged || failure.Number() == ErrNo::Locked)
            throw ExplainedForDataFile(failure);
        if (failure.Number() == ErrNo::DiskFull || failure.Number() == ErrNo::DiskError)
            throw RunError(failure.Number(), "The backup copy " + path + " could not be made: "
                                                 + ExplainedForDataFile(failure).Description());
        // Any other failure becomes PathFileAccess carrying the engine's description; .partial is
        // already removed.
        throw failed(failure.Description());
    }
    // The copy reached the disk with the engine; its name in the folder does before anything
    // is written.
    const FileRefusal refused = RenameWithoutReplacing(partial, path);
    if (refused)
        throw failed(refused.reason);
    const fs::path folder = PathFromUtf8(AbsolutePath(path)).parent_path();
    // Flushing the folder makes the rename itself reach the disk. On failure the copy under path
    // stays, since failed removes only the .partial name.
    if (!FlushToDisk(Utf8FromPath(folder)))
        throw failed("its folder could not be flushed to disk");
}

void DataFile::WriteThroughLog(bool keepWriteAheadLog)
{
    // These three pass straight to the open engine and throw ObjectClosed when none is open.
    OpenEngine().WriteThroughLog(keepWriteAheadLog);
}

std::map<std::string, std::int64_t> DataFile::TableRowCounts()
{
    return OpenEngine().TableRowCounts();
}

std::vector<std::string> DataFile::TableNames()
{
    return OpenEngine().TableNames();
}

namespace {

// A row as one text, its values' kinds kept apart, so equal rows and only they are equal keys.
std::string RowKey(const Row &row)
{
    // Each value adds its kind number, a colon, its text and a 0x1f separator, so an integer 5 and
    // a text "5" give different keys.
    std::string key;
    for (const Value &value : row)
        key += std::to_string(static_cast<int>(value.GetKind())) + ':' + value.ToText() + '\x1f';
    return key;
}

// The rows of from that to does not hold as often, at most limit of them.
std::vector<Row> RowsMissingFrom(const std::vector<Row> &from, const std::vector<Row> &to, std::size_t limit)
{
    // This is a multiset difference: each row of to cancels one equal row of from. With from
    // holding A, A, B and to holding A, the result is A, B. The limit caps only what is kept;
    // every row is still matched.
    std::map<std::string, std::size_t> held;
    for (const Row &row : to)
        ++held[RowKey(row)];
    std::vector<Row> missing;
    for (const Row &row : from) {
        std::size_t &count = held[RowKey(row)];
        if (count > 0)
            --count;
        else if (missing.size() < limit)
            missing.push_back(row);
    }
    return missing;
}

} // namespace

TableDifference DataFile::DifferingRows(DataFile &other, const std::string &table, std::size_t limit)
{
    Engine &engine = OpenEngine();
    TableDifference difference;
    difference.schema = engine.ReadSchema(table);
    const TableSchema &schema = difference.schema;
    // The engine's own comparison is tried first; when it answers for this side, the reverse is
    // asked of it too.
    if (auto onlyHere = engine.RowsNotIn(other.DataPath(), schema, false, limit)) {
        difference.onlyHere = std::move(*onlyHere);
        difference.onlyThere = std::move(*engine.RowsNotIn(other.DataPath(), schema, true, limit));
        return difference;
    }
    // Both files read whole, each through its own engine, the columns by this file's names.
    Engine &otherEngine = other.OpenEngine();
    const TableSchema otherSchema = otherEngine.ReadSchema(table);
    std::string columns;
    std::string otherColumns;
    // Every column of this file must exist in the other, while extra columns of the other file are
    // ignored.
    for (const std::string &column : schema.columns) {
        if (otherSchema.IndexOf(column) < 0)
            throw RunError(ErrNo::NoValueGiven, "The table " + table + " of " + other.DataPath() + " has no column " + column + ".");
        columns += (columns.empty() ? "" : ", ") + engine.QuoteIdentifier(column);
        otherColumns += (otherColumns.empty() ? "" : ", ") + otherEngine.QuoteIdentifier(column);
    }
    const std::vector<Row> here = engine.Select("SELECT " + columns + " FROM " + engine.QuoteIdentifier(schema.name), {}, schema);
    // The other file's rows are read with this file's schema, so both sides come back in the same
    // column order and are keyed alike.
    const std::vector<Row> there = otherEngine.Select(
        "SELECT " + otherColumns + " FROM " + otherEngine.QuoteIdentifier(otherSchema.name), {}, schema);
    difference.onlyHere = RowsMissingFrom(here, there, limit);
    difference.onlyThere = RowsMissingFrom(there, here, limit);
    return difference;
}
