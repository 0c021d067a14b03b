#pragma once

#include "foundation/Value.h"

#include <doctest/doctest.h>

// Values in a failed check's message: their kind and text.
namespace doctest {
template <>
struct StringMaker<Value> {
    static String convert(const Value &value)
    {
        static const char *const kinds[] = {"Null", "Integer", "Real", "Single", "Text", "Date"};
        const std::string text = std::string(kinds[static_cast<int>(value.GetKind())]) + "(" + value.ToText() + ")";
        return String(text.c_str());
    }
};
} // namespace doctest
