#include "edits/TaxonID.h"

#include "foundation/RunError.h"

#include <cmath>
#include <limits>

TaxonID ToTaxonID(const Value &value)
{
    const double number = NumberFrom(value);
    // Whole numbers round half to even, as the platform's integer conversion does.
    const double rounded = std::nearbyint(number);
    if (!(rounded >= std::numeric_limits<TaxonID>::min() && rounded <= std::numeric_limits<TaxonID>::max()))
        throw RunError(ErrNo::Overflow, "Overflow");
    return static_cast<TaxonID>(rounded);
}
