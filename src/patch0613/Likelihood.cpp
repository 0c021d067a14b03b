#include "patch0613/Likelihood.h"

#include "datafile/Recordset.h"
#include "foundation/ValueConversion.h"

#include <QLocale>

namespace {
constexpr int FirstTestColumn = 2;
constexpr int LastTestColumn = 19;
} // namespace

double ComputeLikelihood(const Recordset &taxon)
{
    double likelihood = 1.0;
    for (int position = FirstTestColumn; position <= LastTestColumn; ++position) {
        const double percent = numberFrom(taxon.FieldAt(position));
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
