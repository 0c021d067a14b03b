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

// Which of 64-bit Windows' two registry views a key is looked for in: the 64-bit programs'
// one, or the 32-bit programs' (WOW6432Node).
enum class RegistryView { Bits64, Bits32 };

// Whether the key exists under HKEY_LOCAL_MACHINE in that view; opened for reading only.
bool machineKeyExists(const std::wstring &keyPath, RegistryView view);

// Whether this program runs on 64-bit Windows (a 32-bit program under WOW64, or a 64-bit one).
bool onSixtyFourBitWindows();

} // namespace win32
