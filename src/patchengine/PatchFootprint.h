#pragma once

#include "datafile/Engine.h"
#include "datafile/TableSchema.h"

#include <cstddef>

struct PatchScript;

// Where the patch leaves its mark: whether a row of a data file holds what the patch writes
// there (a taxon's new name, the QD row's values, a note it writes or a designation it puts in
// front of one, a panel's stamp), so a copy from before the patch may differ from the file in
// that row and nowhere else.
bool HoldsWhatThePatchWrites(const PatchScript &script, const TableSchema &table, const Row &row);
// More rows of one table than the patch ever writes there.
inline constexpr std::size_t MostRowsThePatchWritesInATable = 128;
