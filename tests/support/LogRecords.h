#pragma once

#include <optional>
#include <string>
#include <vector>

// The program's records read back by the grammar the README gives them, and by nothing else:
// a record is a name and its fields, each after one blank; a field is key=value or a value
// alone; a value is bare (no blank, tab, double quote, backslash, equals sign or line break)
// or in double quotes, with \" \\ \n and \r inside.
struct ParsedField {
    std::string key; // empty: a value alone
    std::string value;
};

struct ParsedRecord {
    std::string name;
    std::vector<ParsedField> fields;

    // The value of the field key=; none when there is no such field.
    std::optional<std::string> Field(const std::string &key) const;
    // The values that stand alone, in their order.
    std::vector<std::string> Values() const;
};

// The record one line holds (without its line break, "\r\n" or "\n"); none when the line
// breaks the grammar anywhere.
std::optional<ParsedRecord> ParseRecord(const std::string &line);
// A value as the grammar writes it: bare where it may be, else quoted with its escapes.
std::string WrittenValue(const std::string &value);
