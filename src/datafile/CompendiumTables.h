#pragma once

#include "datafile/Query.h"
#include "foundation/Text.h"

#include <cstdint>
#include <string>

// The compendium's table and column names, and the queries made of them. Names are matched by
// the data file without regard to letter case ("TAXA" and "Taxa" are one column).
namespace CompendiumTables {

// A panel P keeps its taxa in P + "BASE" and their notes in P + "INFO".
inline std::string NotesTableOf(const std::string &taxaTable)
{
    return ReplaceAll(taxaTable, "BASE", "INFO");
}

inline const std::string Id = "ID";
// Queries name the column "TAXA"; the rename assigns it as "Taxa".
inline const std::string TaxonNameAssigned = "Taxa";
inline const std::string NoteComment = "Comment";

inline const std::string UpdatesTable = "updates";
inline const std::string UpdateDate = "Date";
inline const std::string UpdateMinor = "Minor";
inline const std::string UpdateBuild = "Build";
inline const std::string UpdateReason = "Reason";
inline constexpr std::size_t UpdateReasonLength = 50;

inline const std::string PanelLastUpdated = "lastupdated";
inline const std::string PanelDBVersion = "DBVersion";

inline const std::string TaxonName = "TAXA";
inline const std::string PanelsTable = "Panels";
inline const std::string PanelCode = "panelcode";

inline Query SelectAll(const std::string &table)
{
    return Query{table, {}, {}};
}

inline Query SelectByName(const std::string &table, const std::string &name)
{
    return Query{table, TaxonName, Value(name)};
}

inline Query SelectById(const std::string &table, std::int64_t id)
{
    return Query{table, Id, Value(static_cast<long long>(id))};
}

inline Query SelectPanel(const std::string &panelCode)
{
    return Query{PanelsTable, PanelCode, Value(panelCode)};
}

} // namespace CompendiumTables
