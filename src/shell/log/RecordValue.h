#pragma once

#include <string>

// The one rule every record of the log and the result record follow for a value: it stands
// bare, unless it is empty or holds a blank, a tab, a double quote, a backslash, an equals
// sign or a line break; then it is written in double quotes, with \" \\ \n (and \r for a lone
// carriage return) inside, so that the record stays on one line and splits at its blanks.
std::string RecordValue(const std::string &text);

// "key=value", the value by the same rule.
std::string RecordField(const std::string &key, const std::string &value);
