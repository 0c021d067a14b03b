#pragma once

#include "shell/MessageBox.h"

// The message box as a Qt dialog, modal over the active window.
class QtMessageBox : public MessageBox {
public:
    int show(const QString &text, const QString &title, int style) override;
};
