#include "shell/windows/Win32MessageBox.h"

#include "shell/windows/WideText.h"

#include <windows.h>

int Win32MessageBox::Show(const std::string &text, const std::string &title, int style)
{
    return MessageBoxW(static_cast<HWND>(owner_), Wide(text).c_str(), Wide(title).c_str(),
                       static_cast<UINT>(style));
}
