#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>

// How data files of one format are reached through ODBC: the driver names to try, in order,
// the connection-string keyword that names the file, and what to call the driver in a message.
struct OdbcEngine {
    QStringList drivers;
    QString fileKeyword;
    QString title;

    // Reads Jet 3/4 and ACE files. The ACE driver comes with Office or the Access Database
    // Engine; the older Jet-only one is all that 32-bit Windows itself brings.
    static OdbcEngine microsoftAccess();

    QString connectionString(const QString &driver, const QString &path) const;

    // The driver manager found no such driver, or could not load it, so nothing reached the file.
    static bool isDriverMissing(const QSqlError &error);
};
