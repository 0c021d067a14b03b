#include "shell/windows/Win32MessageBox.h"

#include "foundation/windows/WideText.h"

#include <windows.h>

int Win32MessageBox::Show(const std::string &text, const std::string &title, int style)
{
    // Once the window is closed the box has no owner.
    const HWND owner = IsWindow(static_cast<HWND>(owner_)) ? static_cast<HWND>(owner_) : nullptr;
    return MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), static_cast<UINT>(style));
}
