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
    // Further attributes that open the file for reading only ("Key=value;...").
    std::string readOnlyAttributes = "";
    // The driver keeps dates as text (SQLite's does): date columns are read as the text they
    // hold, so that a row is found again by it, and dates are written as ISO text.
    bool datesAsText = false;
    // The file's path always goes in braces, so that any letter in it, ';', '=' or a brace
    // included, reaches the driver as it is. Otherwise only where a ';' would end it early.
    bool fileBraced = false;

    // Reads Jet 3/4 and ACE files. The ACE driver comes with Office or the Access Database
    // Engine; the older Jet-only one is all that 32-bit Windows itself brings.
    static OdbcDrivers MicrosoftAccess();

    std::string ConnectionString(const std::string &driver, const std::string &path) const;
};
