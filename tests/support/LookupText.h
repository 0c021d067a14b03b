#pragma once

#include "edits/TaxonID.h"

#include <QString>

// A lookup as a table row writes it: "found 7", "not found" or "failed".
inline QString lookupText(const TaxonLookup &lookup)
{
    switch (lookup.outcome) {
    case TaxonLookup::Outcome::Found:
        return QStringLiteral("found ") + QString::number(lookup.id);
    case TaxonLookup::Outcome::NotFound:
        return QStringLiteral("not found");
    case TaxonLookup::Outcome::Failed:
        break;
    }
    return QStringLiteral("failed");
}
