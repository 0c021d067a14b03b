#pragma once

#include <QVariant>
#include <QtGlobal>

// The ID of a taxon's row in its panel's taxa table and of its note row: a signed 16-bit value.
using TaxonID = qint16;

// No taxon carries the name looked for.
inline constexpr TaxonID NoTaxon = -1;
// The lookup itself failed and was reported: no taxon is known, and the failure is not
// mistaken for a missing name.
inline constexpr TaxonID LookupFailed = -2;

// Converts a column value to a TaxonID; throws RunError on an empty value (invalid use of
// Null), a value outside the 16-bit range (overflow) or one that is not a number.
TaxonID toTaxonID(const QVariant &value);
