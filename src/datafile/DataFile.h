#pragma once

#include "datafile/Connection.h"
#include "datafile/DataFileFormat.h"
#include "datafile/OdbcEngine.h"
#include "datafile/Recordset.h"

#include <QMap>
#include <QString>
#include <memory>

// The compendium's data file: names the file, opens it, hands out recordsets from the SELECT
// forms the program sends, and closes it. The database engine is chosen from the file's header:
// SQLite files are opened by Qt's own SQLite driver, Access (Jet/ACE) files through ODBC.
class DataFile {
public:
    DataFile();
    ~DataFile();
    DataFile(const DataFile &) = delete;
    DataFile &operator=(const DataFile &) = delete;

    QString DataPath() const { return dataPath_; }
    void SetDataPath(const QString &path) { dataPath_ = path; }

    // Never creates a file. When the file is missing or cannot be opened, returns normally
    // with IsOpen false and openFailure() telling why.
    void OpenDataFile();
    // True exactly when the file named by DataPath is open.
    bool IsOpen() const;
    QString openFailure() const { return openFailure_; }

    // Throws RunError for anything but the program's SELECT forms over an existing table.
    std::unique_ptr<Recordset> OpenQuery(const QString &sql);
    void CloseDataFile();
    // Rows added, or whose stored values changed, by the Updates of this object's recordsets.
    int changedRows() const { return connection_->changedRows; }

    // Writes between BeginTrans and CommitTrans are stored together; Rollback undoes them.
    // With SQLite, BeginTrans takes the write lock at once, waiting for it as a write does;
    // ErrNo::Locked when another program keeps it.
    void BeginTrans();
    void CommitTrans();
    // Never fails: a transaction the engine has already ended is simply forgotten.
    void Rollback();
    bool InTransaction() const { return connection_->inTransaction; }

    // Checks before the first write. Throws ErrNo::DataFileDamaged when the engine's quick
    // integrity check fails (not available through ODBC, where it passes).
    void CheckIntact();
    // Throws ErrNo::Locked when another program keeps the write lock, ErrNo::ReadOnly when
    // the file or its folder cannot be written. Writes nothing.
    void CheckWritable();
    // A consistent copy of the open file at path, made under a temporary name and then
    // renamed, so a stopped copy never stands under that name. Never replaces a file.
    void CopyTo(const QString &path);

    // Reaches files of that format through ODBC with the given driver from the next
    // OpenDataFile on, in place of the engine the format has by default.
    void setOdbcEngine(DataFileFormat format, OdbcEngine engine);

private:
    bool openSQLite();
    bool openOdbc(DataFileFormat format, const OdbcEngine &engine);
    bool isSQLite() const;
    void execute(const QString &sql, const QVariantList &values = {});

    std::shared_ptr<Connection> connection_;
    QString dataPath_;
    QString openPath_; // the path that is open, empty when none
    QString openFailure_;
    QMap<DataFileFormat, OdbcEngine> odbcEngines_;
};
