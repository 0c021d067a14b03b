#pragma once

#include <QString>

// The compendium's table and column names, and the SELECT texts built from them. Names are
// matched by the data file without regard to letter case ("TAXA" and "Taxa" are one column).
namespace CompendiumTables {

// A panel P keeps its taxa in P + "BASE" and their notes in P + "INFO".
inline QString notesTableOf(const QString &taxaTable)
{
    return QString(taxaTable).replace(QLatin1String("BASE"), QLatin1String("INFO"), Qt::CaseSensitive);
}

inline const QString Id = QStringLiteral("ID");
// Queries name the column "TAXA"; the rename assigns it as "Taxa".
inline const QString TaxonNameAssigned = QStringLiteral("Taxa");
inline const QString NoteComment = QStringLiteral("Comment");

inline const QString UpdatesTable = QStringLiteral("updates");
inline const QString UpdateDate = QStringLiteral("Date");
inline const QString UpdateMinor = QStringLiteral("Minor");
inline const QString UpdateBuild = QStringLiteral("Build");
inline const QString UpdateReason = QStringLiteral("Reason");
inline constexpr int UpdateReasonLength = 50;

inline const QString PanelLastUpdated = QStringLiteral("lastupdated");
inline const QString PanelDBVersion = QStringLiteral("DBVersion");

inline QString selectAll(const QString &table)
{
    return QStringLiteral("Select * from ") + table;
}

// The name goes between double quotes as it is; the data file binds it as a value.
inline QString selectByName(const QString &table, const QString &name)
{
    return selectAll(table) + QStringLiteral(" where TAXA = \"") + name + QLatin1Char('"');
}

// The number with a leading blank, as the compendium's own texts write it: "where ID =  62".
inline QString selectById(const QString &table, qint16 id)
{
    return selectAll(table) + QStringLiteral(" where ID = ") + QLatin1Char(' ') + QString::number(id);
}

} // namespace CompendiumTables
