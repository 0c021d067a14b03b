#include "edits/TaxonID.h"

#include "shell/RunError.h"

#include <cmath>
#include <limits>

TaxonID toTaxonID(const QVariant &value)
{
    if (value.isNull())
        throw RunError(ErrNo::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw RunError(ErrNo::TypeMismatch, QStringLiteral("Type mismatch"));
    // Whole numbers round half to even, as the platform's integer conversion does.
    const double rounded = std::nearbyint(number);
    if (!(rounded >= std::numeric_limits<TaxonID>::min() && rounded <= std::numeric_limits<TaxonID>::max()))
        throw RunError(ErrNo::Overflow, QStringLiteral("Overflow"));
    return static_cast<TaxonID>(rounded);
}
