#pragma once

#include <QString>

// The one database connection of a data file, shared with the recordsets it hands out so that
// their writes know whether they belong to a transaction the data file has begun, and count
// the rows they change.
struct Connection {
    QString name;
    bool inTransaction = false;
    // Rows added, or whose stored values changed, by the Updates of the recordsets; a rollback
    // takes back what its transaction counted.
    int changedRows = 0;
    int changedRowsAtBegin = 0;
};
