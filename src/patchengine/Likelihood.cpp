#include "patchengine/Likelihood.h"

#include "datafile/Recordset.h"
#include "foundation/Text.h"
#include "patchengine/PatchScript.h"

#include <array>
#include <charconv>

namespace {

// Every double's exact decimal expansion ends within this many decimals.
constexpr int ExactDecimals = 1100;
constexpr std::size_t KeptDecimals = 6;

// The value to six decimals, from its exact expansion: a remainder of one half or more
// rounds the last kept digit up, away from zero. This is how the stored form has always
// been made; an exact half (0.0078125) goes up, where printf-style rounding goes to even.
std::string SixDecimalText(double value)
{
    std::array<char, 1500> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, ExactDecimals);
    const std::string exact(buffer.data(), written.ptr);
    const std::size_t point = exact.find('.');
    if (point == std::string::npos)
        return exact; // not a finite number
    std::string kept = exact.substr(0, point + 1 + KeptDecimals);
    if (exact[point + 1 + KeptDecimals] < '5')
        return kept;
    std::size_t digit = kept.size();
    while (digit > 0) {
        char &c = kept[--digit];
        if (c == '.')
            continue;
        if (c == '-')
            break;
        if (c != '9') {
            ++c;
            return kept;
        }
        c = '0';
    }
    // Every digit was a 9: the carry makes a new leading digit.
    kept.insert(kept[0] == '-' ? 1 : 0, "1");
    return kept;
}

} // namespace

double LikelihoodOf(const ProbabilityEdit &edit, const std::function<double(const FieldValue &)> &percentOf)
{
    double likelihood = 1.0;
    for (std::size_t i = edit.firstTestValue; i < edit.firstTestValue + edit.testValueCount; ++i) {
        const double percent = percentOf(edit.values[i]);
        if (percent > 50)
            likelihood = (likelihood * percent) / 100;
        else
            likelihood = likelihood * (1 - percent / 100);
    }
    return likelihood;
}

double ComputeLikelihood(const Recordset &taxon, const ProbabilityEdit &edit)
{
    return LikelihoodOf(edit, [&taxon](const FieldValue &value) { return NumberFrom(taxon.Field(value.column)); });
}

double RoundToSixDecimals(double value)
{
    double rounded = value;
    ParseNumber(SixDecimalText(value), rounded);
    return rounded;
}
