#pragma once

#include <string>

namespace win32 {

struct RegistryString {
    std::wstring text;
    unsigned long error = 0; // the Win32 error when the value is there but cannot be read
};

// A text value under HKEY_CURRENT_USER, read without write access: an absent key or value
// reads as empty text, and nothing is created.
RegistryString readUserString(const std::wstring &keyPath, const std::wstring &valueName);

} // namespace win32
