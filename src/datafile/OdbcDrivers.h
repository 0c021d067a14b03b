#pragma once

#include <string>
#include <vector>

// How data files of one format are reached through ODBC: the driver names to try, in order,
// the connection-string keyword that names the file, what to call the driver in a message,
// and any further connection-string attributes the driver takes ("Key=value;...").
struct OdbcDrivers {
    std::vector<std::string> drivers;
    std::string fileKeyword;
    std::string title;
    std::string attributes;

    // Reads Jet 3/4 and ACE files. The ACE driver comes with Office or the Access Database
    // Engine; the older Jet-only one is all that 32-bit Windows itself brings.
    static OdbcDrivers MicrosoftAccess();
    // SQLite files through the SQLite ODBC driver, under the name it registers on Windows. It
    // reads only "Database=", waits for a locked file as long as SQLite's engine would, and is
    // told never to make an empty database where it does not find the file.
    static OdbcDrivers SqliteOdbc();

    std::string ConnectionString(const std::string &driver, const std::string &path) const;
};
