#pragma once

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
    int changedRows() const { return *changedRows_; }

    // Reaches files of that format through ODBC with the given driver from the next
    // OpenDataFile on, in place of the engine the format has by default.
    void setOdbcEngine(DataFileFormat format, OdbcEngine engine);

private:
    bool openSQLite();
    bool openOdbc(DataFileFormat format, const OdbcEngine &engine);

    QString connectionName_;
    QString dataPath_;
    QString openPath_; // the path that is open, empty when none
    QString openFailure_;
    QMap<DataFileFormat, OdbcEngine> odbcEngines_;
    std::shared_ptr<int> changedRows_ = std::make_shared<int>(0);
};
