#pragma once

#include "shell/platform/MessageBox.h"

// Windows' own message box (MessageBoxW), owned by the patch window while there is one. The
// style numbers are Windows' own: buttons and icon pass through as they are.
class Win32MessageBox : public MessageBox {
public:
    void SetOwner(void *window) { owner_ = window; }
    int Show(const std::string &text, const std::string &title, int style) override;

private:
    void *owner_ = nullptr;
};
