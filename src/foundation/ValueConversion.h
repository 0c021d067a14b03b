#pragma once

#include <QVariant>

// A column value as a number; throws RunError on an empty value (invalid use of Null) or one
// that is not a number (type mismatch).
double numberFrom(const QVariant &value);
