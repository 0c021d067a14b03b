#pragma once

#include "foundation/Value.h"

#include <cstdint>

// The ID of a taxon's row in its panel's taxa table and of its note row: a signed 16-bit value.
// Every value, negative ones included, is a valid ID.
using TaxonID = std::int16_t;

// What a lookup, rename or note edit came to. Kept apart from the ID, so that no ID is ever
// mistaken for "not found" or "failed".
struct TaxonLookup {
    enum class Outcome { Found, NotFound, Failed };

    Outcome outcome = Outcome::NotFound;
    TaxonID id = 0; // meaningful only when found

    static TaxonLookup Found(TaxonID id) { return {Outcome::Found, id}; }
    static TaxonLookup NotFound() { return {Outcome::NotFound, 0}; }
    // The failure has been reported; no taxon is known.
    static TaxonLookup Failed() { return {Outcome::Failed, 0}; }

    bool IsFound() const { return outcome == Outcome::Found; }
    bool operator==(const TaxonLookup &other) const
    {
        return outcome == other.outcome && (outcome != Outcome::Found || id == other.id);
    }
    bool operator!=(const TaxonLookup &other) const { return !(*this == other); }
};

// Converts a column value to a TaxonID; throws RunError on an empty value (invalid use of
// Null), a value outside the 16-bit range (overflow) or one that is not a number.
TaxonID ToTaxonID(const Value &value);
