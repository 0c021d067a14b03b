#include "foundation/ValueConversion.h"

#include "foundation/RunError.h"

double numberFrom(const QVariant &value)
{
    if (value.isNull())
        throw RunError(ErrNo::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw RunError(ErrNo::TypeMismatch, QStringLiteral("Type mismatch"));
    return number;
}
