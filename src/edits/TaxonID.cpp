#include "edits/TaxonID.h"

#include "foundation/ValueConversion.h"
#include "foundation/RunError.h"

#include <cmath>
#include <limits>

TaxonID toTaxonID(const QVariant &value)
{
    const double number = numberFrom(value);
    // Whole numbers round half to even, as the platform's integer conversion does.
    const double rounded = std::nearbyint(number);
    if (!(rounded >= std::numeric_limits<TaxonID>::min() && rounded <= std::numeric_limits<TaxonID>::max()))
        throw RunError(ErrNo::Overflow, QStringLiteral("Overflow"));
    return static_cast<TaxonID>(rounded);
}
