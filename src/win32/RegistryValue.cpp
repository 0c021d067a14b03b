/*
 * Reads a per-user string value, checks whether a machine key exists in a chosen registry view,
 * and tells whether Windows is 64-bit, all with read-only access.
 */
#include "win32/RegistryValue.h"

#include <windows.h>

namespace win32 {

RegistryString readUserString(const std::wstring &keyPath, const std::wstring &valueName)
{
    RegistryString result;
    LSTATUS status = ERROR_MORE_DATA;
    // The value may grow between asking its size and reading it; then it is asked again.
    while (status == ERROR_MORE_DATA) {
        DWORD bytes = 0;
        // The first call passes no buffer and only asks for the size in bytes; a value whose type
        // is not REG_SZ fails here.
        status = RegGetValueW(HKEY_CURRENT_USER, keyPath.c_str(), valueName.c_str(), RRF_RT_REG_SZ,
                              nullptr, nullptr, &bytes);
        if (status != ERROR_SUCCESS)
            break;
        std::wstring text(bytes / sizeof(wchar_t), L'\0');
        status = RegGetValueW(HKEY_CURRENT_USER, keyPath.c_str(), valueName.c_str(), RRF_RT_REG_SZ,
                              nullptr, text.data(), &bytes);
        if (status == ERROR_SUCCESS) {
            // The size counts the terminating zero.
            text.resize(bytes >= sizeof(wchar_t) ? bytes / sizeof(wchar_t) - 1 : 0);
            result.text = std::move(text);
        }
    }
    // A missing key or value leaves empty text and no error; any other failure is kept as the
    // error.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        result.error = static_cast<unsigned long>(status);
    return result;
}

bool machineKeyExists(const std::wstring &keyPath, RegistryView view)
{
    const REGSAM viewFlag = view == RegistryView::Bits64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ | viewFlag, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool onSixtyFourBitWindows()
{
    // A 64-bit process can only run on 64-bit Windows; a 32-bit one asks whether WOW64 hosts it,
    // and a failed call counts as no.
    if (sizeof(void *) == 8)
        return true;
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

} // namespace win32
