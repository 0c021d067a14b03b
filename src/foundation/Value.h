#pragma once

#include <cstdint>
#include <string>
#include <variant>

// A calendar day with an optional time of day, as the data file's date columns hold it.
struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool IsMidnight() const { return hour == 0 && minute == 0 && second == 0; }
    // "2013-06-18", or "2013-06-18 14:05:00" when the time is not midnight.
    std::string IsoText() const;
    // "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" (a 'T' for the blank too), "MM/dd/yyyy" or "M/d/yyyy";
    // false for anything else and for a day the calendar does not have.
    static bool Parse(const std::string &text, DateTime &date);

    bool operator==(const DateTime &other) const;
    bool operator!=(const DateTime &other) const { return !(*this == other); }
};

// A column value as it is read from or handed to the data file: Null, a whole number, a
// double, a single-precision number (compared only to its own precision), text (UTF-8) or
// a date.
class Value {
public:
    enum class Kind { Null, Integer, Real, Single, Text, Date };

    Value() = default;
    Value(int number) : data_(std::int64_t{number}) {}
    Value(long number) : data_(std::int64_t{number}) {}
    Value(long long number) : data_(std::int64_t{number}) {}
    Value(double number) : data_(number) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(const char *text) : data_(std::string(text)) {}
    Value(DateTime date) : data_(date) {}
    static Value Single(float number);

    Kind GetKind() const { return static_cast<Kind>(data_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsNumber() const;

    // Each requires the value to be of that kind.
    std::int64_t AsInteger() const { return std::get<std::int64_t>(data_); }
    double AsReal() const { return std::get<double>(data_); }
    float AsSingle() const { return std::get<float>(data_); }
    const std::string &AsText() const { return std::get<std::string>(data_); }
    const DateTime &AsDate() const { return std::get<DateTime>(data_); }

    // Any number as a double.
    double NumberValue() const;
    // The value as text: empty for Null, numbers in the shortest form that reads back the same,
    // dates as IsoText.
    std::string ToText() const;

    // Same kind and same content.
    bool operator==(const Value &other) const { return data_ == other.data_; }
    bool operator!=(const Value &other) const { return !(*this == other); }

private:
    std::variant<std::monostate, std::int64_t, double, float, std::string, DateTime> data_;
};

// A column value as a number; throws RunError on an empty value (invalid use of Null) or one
// that is not a number (type mismatch). Text is read as a number when it is one.
double NumberFrom(const Value &value);
