/*
 * Computes a taxon's likelihood as a product over its test percentages, and rounds values to six
 * decimals through fixed-point text.
 */
#include "patch0613/Likelihood.h"

#include "datafile/Recordset.h"
#include "foundation/ValueConversion.h"
#include "patch0613/PatchContent.h"

#include <QLocale>

using namespace Patch0613;

double ComputeLikelihood(const Recordset &taxon)
{
    double likelihood = 1.0;
    for (std::size_t i = FirstTestValue; i < FirstTestValue + TestValueCount; ++i) {
        const double percent = numberFrom(taxon.Field(QString::fromUtf8(ProbabilityEditValues.at(i).column)));
        // Above 50 a test counts by its percent, otherwise by its complement: 99 multiplies by
        // 0.99, 11 by 0.89.
        if (percent > 50)
            likelihood = (likelihood * percent) / 100;
        else
            likelihood = likelihood * (1 - percent / 100);
    }
    return likelihood;
}

double roundToSixDecimals(double value)
{
    const QLocale c = QLocale::c();
    return c.toDouble(c.toString(value, 'f', 6));
}
