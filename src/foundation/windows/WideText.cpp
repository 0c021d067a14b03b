/*
 * Converts UTF-8 text to std::wstring and back via std::u16string, one code unit per wchar_t.
 */
#include "foundation/windows/WideText.h"

#include "foundation/Text.h"

std::wstring Wide(const std::string &text)
{
    const std::u16string utf16 = Utf16FromUtf8(text);
    return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(const std::wstring &text)
{
    return Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}
