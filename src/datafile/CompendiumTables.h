#pragma once

#include "foundation/Text.h"

#include <cstdint>
#include <string>

// The compendium's table and column names, and the SELECT texts built from them. Names are
// matched by the data file without regard to letter case ("TAXA" and "Taxa" are one column).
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

inline std::string SelectAll(const std::string &table)
{
    return "Select * from " + table;
}

// The name goes between double quotes as it is; the data file binds it as a value.
inline std::string SelectByName(const std::string &table, const std::string &name)
{
    return SelectAll(table) + " where TAXA = \"" + name + '"';
}

// The number with a leading blank, as the compendium's own texts write it: "where ID =  62".
inline std::string SelectById(const std::string &table, std::int16_t id)
{
    return SelectAll(table) + " where ID = " + ' ' + std::to_string(id);
}

} // namespace CompendiumTables
