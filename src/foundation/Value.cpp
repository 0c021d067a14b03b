/*
 * Formats and parses DateTime values and turns Value variants into numbers and text. Parse picks
 * the slash form or the dash form by whether the text holds a '/'. It then reads fields with
 * ReadNumber and ReadChar, which share one advancing position, and checks the calendar before it
 * writes anything out. NumberValue and NumberFrom throw RunError for anything that is not a
 * number; NumberFrom first rejects Null and then tries text as a number.
 */
#include "foundation/Value.h"

#include "foundation/RunError.h"
#include "foundation/Text.h"

#include <cstdio>

namespace {

// Gregorian rule: 2024 and 2000 are leap years, while 1900 is not, since it divides by 100 but not
// by 400.
bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1 to 12. IsValidDate checks that before calling, and && stops early, so
    // days[month - 1] stays in range. For example, (2023, 2) gives 28 and (2024, 2) gives 29.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(const DateTime &date)
{
    // Four-digit years only, matching IsoText's %04d and Parse's year width; seconds stop at 59.
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1
        && date.day <= DaysInMonth(date.year, date.month) && date.hour >= 0 && date.hour < 24
        && date.minute >= 0 && date.minute < 60 && date.second >= 0 && date.second < 60;
}

// Reads digits (at least minDigits, at most maxDigits) at pos; false when there are too few.
bool ReadNumber(const std::string &text, std::size_t &pos, std::size_t minDigits, std::size_t maxDigits, int &number)
{
    // At most 9 digits are read anywhere here, so number stays below 1,000,000,000 and fits an
    // int. On false, pos is left past the digits read, and every caller then abandons the parse.
    std::size_t digits = 0;
    number = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        number = number * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    // For example, "7/" with 1 to 2 digits reads 7 and leaves pos on '/'; "2013-" with exactly 4
    // reads 2013.
    return digits >= minDigits;
}

bool ReadChar(const std::string &text, std::size_t &pos, char expected)
{
    if (pos >= text.size() || text[pos] != expected)
        return false;
    ++pos;
    return true;
}

} // namespace

std::string DateTime::IsoText() const
{
    char buffer[32];
    // A parsed "2013-06-18 00:00:00" prints back as "2013-06-18".
    if (IsMidnight())
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    else
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

bool DateTime::Parse(const std::string &input, DateTime &date)
{
    const std::string text = Trimmed(input);
    // Fields go into read and are copied to date only after validation, so date is untouched when
    // parsing fails.
    DateTime read;
    std::size_t pos = 0;
    bool ok = false;
    // Any slash selects month/day/year. "6/18/2013" gives month 6, day 18 and year 2013; the year
    // must be exactly four digits and nothing may follow.
    if (text.find('/') != std::string::npos) {
        ok = ReadNumber(text, pos, 1, 2, read.month) && ReadChar(text, pos, '/')
            && ReadNumber(text, pos, 1, 2, read.day) && ReadChar(text, pos, '/')
            && ReadNumber(text, pos, 4, 4, read.year) && pos == text.size();
    } else {
        // The dash form needs two-digit month and day, so "2013-6-18" fails.
        ok = ReadNumber(text, pos, 4, 4, read.year) && ReadChar(text, pos, '-')
            && ReadNumber(text, pos, 2, 2, read.month) && ReadChar(text, pos, '-')
            && ReadNumber(text, pos, 2, 2, read.day);
        // Whatever follows the date must be a time with hours and minutes. Seconds are optional:
        // "2013-06-18T14:05" is accepted with seconds 0.
        if (ok && pos < text.size()) {
            ok = (ReadChar(text, pos, ' ') || ReadChar(text, pos, 'T'))
                && ReadNumber(text, pos, 2, 2, read.hour) && ReadChar(text, pos, ':')
                && ReadNumber(text, pos, 2, 2, read.minute);
            if (ok && pos < text.size())
                ok = ReadChar(text, pos, ':') && ReadNumber(text, pos, 2, 2, read.second);
            // Fractions of a second, as some drivers hand them over, are dropped.
            if (ok && pos < text.size() && ReadChar(text, pos, '.')) {
                // The digits are read only to step past them; "14:05:00.123" keeps seconds 0.
                int fraction = 0;
                ok = ReadNumber(text, pos, 1, 9, fraction);
            }
            // Leftover characters, such as a trailing zone letter, fail the whole parse.
            ok = ok && pos == text.size();
        }
    }
    // The calendar check turns away texts that read cleanly, such as "2013-02-30" or "13/01/2013".
    if (!ok || !IsValidDate(read))
        return false;
    date = read;
    return true;
}

bool DateTime::operator==(const DateTime &other) const
{
    // Compares every field, so parses of "2013-06-18" and "2013-06-18 00:00:00" compare equal.
    return year == other.year && month == other.month && day == other.day && hour == other.hour
        && minute == other.minute && second == other.second;
}

// A float passed to a constructor promotes to the double one, so this is the way to store
// Kind::Single.
Value Value::Single(float number)
{
    Value value;
    value.data_ = number;
    return value;
}

bool Value::IsNumber() const
{
    const Kind kind = GetKind();
    return kind == Kind::Integer || kind == Kind::Real || kind == Kind::Single;
}

double Value::NumberValue() const
{
    // Single widens exactly, so 0.1f becomes 0.100000001490116..., not 0.1.
    switch (GetKind()) {
    case Kind::Integer:
        return static_cast<double>(AsInteger());
    case Kind::Real:
        return AsReal();
    case Kind::Single:
        return static_cast<double>(AsSingle());
    default:
        break;
    }
    // Null, Text and Date end here; text is not parsed, which NumberFrom does instead.
    throw RunError(ErrNo::TypeMismatch, "Type mismatch");
}

std::string Value::ToText() const
{
    switch (GetKind()) {
    case Kind::Null:
        // Null and empty text print the same.
        return std::string();
    case Kind::Integer:
        return std::to_string(AsInteger());
    case Kind::Real:
        return NumberText(AsReal());
    case Kind::Single:
        // The float overload keeps the single's own shortest form, so 0.1f prints as "0.1".
        return NumberText(AsSingle());
    case Kind::Text:
        return AsText();
    case Kind::Date:
        return AsDate().IsoText();
    }
    return std::string();
}

double NumberFrom(const Value &value)
{
    // Null is tested first so it gets its own error, not a type mismatch.
    if (value.IsNull())
        throw RunError(ErrNo::InvalidUseOfNull, "Invalid use of Null");
    if (value.IsNumber())
        return value.NumberValue();
    double number = 0;
    // Text such as " 42 " yields 42, while a date or "abc" falls through to the mismatch.
    if (value.GetKind() == Value::Kind::Text && ParseNumber(value.AsText(), number))
        return number;
    throw RunError(ErrNo::TypeMismatch, "Type mismatch");
}
