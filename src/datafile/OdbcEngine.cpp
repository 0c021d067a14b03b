#include "datafile/OdbcEngine.h"

OdbcEngine OdbcEngine::microsoftAccess()
{
    return {{QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)"), QStringLiteral("Microsoft Access Driver (*.mdb)")},
            QStringLiteral("DBQ"),
            QStringLiteral("Microsoft Access ODBC driver")};
}

QString OdbcEngine::connectionString(const QString &driver, const QString &path) const
{
    // Drivers take a plain path, blanks and parentheses included; only a ';' would end the
    // value early, and the connection-string grammar has braces for that.
    QString file = path;
    if (file.contains(QLatin1Char(';')) || file.startsWith(QLatin1Char('{')))
        file = QLatin1Char('{') + file.replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
    return QStringLiteral("Driver={%1};%2=%3;").arg(driver, fileKeyword, file);
}

bool OdbcEngine::isDriverMissing(const QSqlError &error)
{
    // Qt passes on the driver manager's text but not its SQLSTATE, so the texts are matched:
    // IM002 and IM003 from Windows, the failed library load from unixODBC.
    const QString text = error.databaseText();
    static const char *const markers[] = {"IM002", "IM003", "Data source name not found",
                                          "driver could not be loaded", "Can't open lib"};
    for (const char *marker : markers) {
        if (text.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
