#pragma once

#include <functional>

class Recordset;
struct FieldValue;
struct ProbabilityEdit;

// The product over the edit's test values, in order, of v/100 where v > 50, else of 1 - v/100,
// with v the percentage percentOf gives for each.
double LikelihoodOf(const ProbabilityEdit &edit, const std::function<double(const FieldValue &)> &percentOf);

// The likelihood of the taxon's most typical reaction pattern: over the test columns the
// probability edit writes, read by name in that order (values assigned but not yet stored
// included), the product of v/100 where v > 50, else of 1 - v/100. Throws RunError on a
// missing column or an empty or non-numeric value.
double ComputeLikelihood(const Recordset &taxon, const ProbabilityEdit &edit);

// Rounded to six decimals the way "0.######" renders it, whatever the user's locale.
double RoundToSixDecimals(double value);
