#pragma once

#include "datafile/DataFileFormat.h"
#include "datafile/OdbcDrivers.h"
#include "datafile/Query.h"
#include "datafile/Recordset.h"

#include <map>
#include <memory>
#include <string>

struct Connection;

// The rows in which two files' tables differ.
struct TableDifference {
    TableSchema schema;            // the table as this file spells it
    std::vector<Row> onlyHere;     // rows this file holds and the other does not
    std::vector<Row> onlyThere;    // rows the other file holds and this one does not
};

// The compendium's data file: names the file, opens it, hands out recordsets from the SELECT
// forms the program sends, and closes it. The engine is chosen from the file's header: SQLite
// files through SQLite's C API, Access (Jet/ACE) files through ODBC; a format can be sent
// through ODBC with other drivers (SetOdbcDrivers).
class DataFile {
public:
    DataFile();
    ~DataFile();
    DataFile(const DataFile &) = delete;
    DataFile &operator=(const DataFile &) = delete;

    const std::string &DataPath() const { return dataPath_; }
    void SetDataPath(const std::string &path) { dataPath_ = path; }

    // Never creates a file. When the file is missing or cannot be opened, returns normally
    // with IsOpen false and OpenFailure() telling why in one line.
    void OpenDataFile();
    // True exactly when the file named by DataPath is open.
    bool IsOpen() const;
    const std::string &OpenFailure() const { return openFailure_; }
    // The kind of the last open failure (Other for a missing or unknown file).
    FailureKind OpenFailureKind() const { return openFailureKind_; }

    // The query's rows, positioned on the first; RunError for a table or column the file has
    // not.
    std::unique_ptr<Recordset> OpenQuery(const Query &query);
    void CloseDataFile();

    // Writes are stored together inside a Transaction (Transaction.h).
    bool InTransaction() const;

    // Checks before the first write. Throws ErrNo::DataFileDamaged when the engine's quick
    // integrity check fails (where the driver has none, it passes).
    void CheckIntact();
    // Throws ErrNo::Locked when another program keeps the write lock, ErrNo::ReadOnly when
    // the file or its folder cannot be written; the description says so in plain words.
    // Writes nothing.
    void CheckWritable();
    // A consistent copy of the open file at path, made under path + ".partial", flushed to
    // disk and then renamed, so a stopped copy never stands under that name. The engine's
    // integrity check of what is copied runs beside the copy, so the copy is checked as it is
    // taken: a damaged file throws ErrNo::DataFileDamaged, and one held by another program
    // ErrNo::FileInUse, with nothing left. Never replaces a file; throws RunError
    // PathFileAccess when the copy cannot be made.
    void CopyTo(const std::string &path);
    // The writes from here until the file is closed go through a write-ahead log, each stored
    // transaction flushed once, with the file held whole (see Engine::WriteThroughLog); on
    // closing, the file goes back to a rollback journal unless keepWriteAheadLog.
    void WriteThroughLog(bool keepWriteAheadLog);
    // Every table of the open file with its number of rows.
    std::map<std::string, std::int64_t> TableRowCounts();
    // The names of the open file's tables, in name order.
    std::vector<std::string> TableNames();
    // The rows of table that this file and other (open as well) do not both hold, at most limit
    // on each side: compared by the engine where it reaches the other file itself, else row by
    // row as both files read them. Throws RunError when either has no such table or columns.
    TableDifference DifferingRows(DataFile &other, const std::string &table, std::size_t limit);

    // Reaches files of that format through ODBC with these drivers from the next OpenDataFile
    // on, in place of the engine the format has by default.
    void SetOdbcDrivers(DataFileFormat format, OdbcDrivers drivers);
    // From the next OpenDataFile on, opens the file for reading only: the engine takes no
    // write lock and makes no journal, transactions reach no engine, and a recordset's Update
    // stores nothing but tells whether it would change the file.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

private:
    friend class Transaction;

    Engine &OpenEngine() const;

    std::shared_ptr<Connection> connection_;
    std::string dataPath_;
    std::string openPath_; // the path that is open, empty when none
    std::string openFailure_;
    FailureKind openFailureKind_ = FailureKind::Other;
    std::map<DataFileFormat, OdbcDrivers> odbcDrivers_;
    bool readOnly_ = false;
};
