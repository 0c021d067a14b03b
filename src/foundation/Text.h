#pragma once

#include <string>
#include <vector>

// Text is UTF-8 in std::string throughout the program; these are the few operations on it
// that the standard library lacks, and the conversions for platform calls that take UTF-16.

std::string Trimmed(const std::string &text);
bool StartsWith(const std::string &text, const std::string &prefix);
bool EndsWith(const std::string &text, const std::string &suffix);
// Every occurrence of from replaced by to.
std::string ReplaceAll(std::string text, const std::string &from, const std::string &to);
std::vector<std::string> Split(const std::string &text, const std::string &separator);
std::string Join(const std::vector<std::string> &parts, const std::string &separator);
// Letter case ignored, for Latin (accented letters too), Greek and Cyrillic letters; names of
// the data file are compared this way ("ÀGLU" is "àGLU", not "áGLU").
bool EqualsIgnoringCase(const std::string &left, const std::string &right);
std::string UpperCase(const std::string &text);

// Locale-independent numbers: the shortest text that reads back the same value, a fixed
// number of decimals, and reading a whole text as a number (surrounding blanks allowed).
std::string NumberText(double number);
std::string NumberText(float number);
std::string FixedText(double number, int decimals);
bool ParseNumber(const std::string &text, double &number);
bool ParseInteger(const std::string &text, long long &number);

// UTF-8 <-> UTF-16 for platform calls (ODBC's W functions, Win32). Invalid bytes become
// U+FFFD.
std::u16string Utf16FromUtf8(const std::string &text);
std::string Utf8FromUtf16(const std::u16string &text);
// True when every byte sequence of the text is valid UTF-8.
bool IsValidUtf8(const std::string &text);
