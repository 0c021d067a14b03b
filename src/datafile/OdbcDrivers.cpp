#include "datafile/OdbcDrivers.h"

OdbcDrivers OdbcDrivers::MicrosoftAccess()
{
    OdbcDrivers access{{"Microsoft Access Driver (*.mdb, *.accdb)", "Microsoft Access Driver (*.mdb)"},
                       "DBQ",
                       "Microsoft Access ODBC driver",
                       ""};
    access.fileBraced = true;
    access.readOnlyAttributes = "ReadOnly=1;";
    return access;
}

std::string OdbcDrivers::ConnectionString(const std::string &driver, const std::string &path) const
{
    // Drivers take a plain path, blanks and parentheses included; only a ';' would end the
    // value early, and the connection-string grammar has braces for that.
    std::string file = path;
    if (fileBraced || file.find(';') != std::string::npos || (!file.empty() && file.front() == '{')) {
        std::string braced = "{";
        for (const char c : file)
            braced += c == '}' ? std::string("}}") : std::string(1, c);
        file = braced + '}';
    }
    return "Driver={" + driver + "};" + fileKeyword + '=' + file + ';' + attributes;
}
