/*
 * Converts between UTF-8 and UTF-16, compares text without regard to case, and trims, splits,
 * joins, replaces in, formats and parses text. One decoder, NextCodePoint, serves both the
 * conversion and the validity check, and it turns each bad sequence into U+FFFD.
 * EqualsIgnoringCase folds each UTF-16 unit on its own through FoldCase. Numbers are written with
 * std::to_chars and read with std::from_chars, and neither of these consults the locale.
 */
#include "foundation/Text.h"

#include <charconv>
#include <cstdint>

namespace {

// The six ASCII blanks, fixed rather than locale-dependent; no byte of a multi-byte UTF-8 letter
// matches.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Unicode's simple case folding for the alphabets that names are written in: Latin with the
// accented letters of Latin-1 and Latin Extended-A, Greek and Cyrillic.
char16_t FoldCase(char16_t c)
{
    const auto plus = [c](int offset) { return static_cast<char16_t>(c + offset); };
    // Latin capitals sit 0x20 below their small letters: u'A' (0x41) folds to 0x61.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return plus(0x20);
    if (c == 0xB5) // micro sign
        return 0x3BC;
    if (c >= 0x100 && c <= 0x17F) {
        // Capital and small letters alternate; the pairs start on odd code points in two runs.
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x178)
            return 0xFF;
        if (c == 0x17F)
            return u's';
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149)
            return c;
        // Traced: 0x100 is even and outside the odd runs, so it folds to 0x101; 0x101 is odd and
        // stays; 0x139 is odd inside a run, so it folds to 0x13A.
        return (c % 2 == 1) == oddCapitals ? plus(1) : c;
    }
    // Greek and Cyrillic capitals also sit 0x20 lower: 0x391 folds to 0x3B1.
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return plus(0x20);
    if (c == 0x3C2) // final sigma
        return 0x3C3;
    if (c >= 0x400 && c <= 0x40F)
        return plus(0x50);
    return c;
}

template <typename Number>
std::string ShortestText(Number number)
{
    char buffer[64];
    // Without a format, to_chars writes the shortest text that reads back as the same value.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// The whole text, blanks around it and a leading '+' allowed, read as a number; number is left
// as it was when the text is no number.
template <typename Number>
bool ParseWhole(const std::string &input, Number &number)
{
    // from_chars takes neither blanks nor a '+', so both are stripped first: " +42 " reads as 42.
    const std::string text = Trimmed(input);
    const char *first = text.c_str();
    const char *last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    Number read = 0;
    const auto result = std::from_chars(first, last, read);
    // Leftover text or an out-of-range value fails the parse: "1e3" is 1000 as a double but is
    // refused as an integer.
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    number = read;
    return true;
}

// The code point starting at pos, advancing pos; U+FFFD for an invalid sequence.
char32_t NextCodePoint(const std::string &text, std::size_t &pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t code = 0;
    // A byte below 0x80 is a code point by itself; otherwise the lead byte's high bits give the
    // length and its low bits the code's top bits.
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // A sequence cut short by the end of the text counts as invalid; on this and every other
    // error, only the lead byte is consumed, so decoding resumes at the next byte.
    if (pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms, values past U+10FFFF and surrogates are refused: C0 80 decodes to 0, which
    // is below 0x80.
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    return code;
}

void AppendUtf8(std::string &out, char32_t code)
{
    // One to four bytes, picked by the code's size; each continuation byte carries six bits.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string Trimmed(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Text made only of blanks comes back empty, as begin meets end.
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    // An empty from would match at every position, so the text comes back unchanged.
    if (from.empty())
        return text;
    // The search resumes past the inserted text, so a to that contains from is not replaced again:
    // ("aXa", "a", "aa") gives "aaXaa".
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

std::vector<std::string> Split(const std::string &text, const std::string &separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Adjacent separators give empty parts, so "a,,b" split on "," is {"a", "", "b"}; an empty
    // separator yields the whole text as one part.
    for (std::size_t pos = text.find(separator); !separator.empty() && pos != std::string::npos;
         pos = text.find(separator, start)) {
        parts.push_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string Join(const std::vector<std::string> &parts, const std::string &separator)
{
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

bool EqualsIgnoringCase(const std::string &left, const std::string &right)
{
    const std::u16string leftUnits = Utf16FromUtf8(left);
    const std::u16string rightUnits = Utf16FromUtf8(right);
    // Lengths are compared in UTF-16 units; FoldCase maps each unit to one unit, so texts of
    // unequal length never match.
    if (leftUnits.size() != rightUnits.size())
        return false;
    for (std::size_t i = 0; i < leftUnits.size(); ++i) {
        if (FoldCase(leftUnits[i]) != FoldCase(rightUnits[i]))
            return false;
    }
    return true;
}

std::string UpperCase(const std::string &text)
{
    std::string upper = text;
    // Only ASCII a to z change; the bytes of multi-byte letters have the high bit set.
    for (char &c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string NumberText(double number)
{
    return ShortestText(number);
}

std::string NumberText(float number)
{
    return ShortestText(number);
}

std::string FixedText(double number, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

bool ParseNumber(const std::string &text, double &number)
{
    return ParseWhole(text, number);
}

bool ParseInteger(const std::string &text, long long &number)
{
    return ParseWhole(text, number);
}

std::u16string Utf16FromUtf8(const std::string &text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = NextCodePoint(text, pos);
        // Above the basic plane a surrogate pair is written: U+1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string Utf8FromUtf16(const std::u16string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A high surrogate followed by a low one is joined into one code point; a lone surrogate
        // becomes U+FFFD.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

bool IsValidUtf8(const std::string &text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // Bad bytes decode as U+FFFD, so a U+FFFD counts as a fault only when the bytes at start
        // are not that character's own encoding.
        if (NextCodePoint(text, pos) == 0xFFFD && text.compare(start, 3, "\xEF\xBF\xBD") != 0)
            return false;
    }
    return true;
}
