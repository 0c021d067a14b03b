#pragma once

#include "shell/platform/MessageBox.h"

class QWidget;

// The message box as a Qt dialog, modal over its owner (the patch window) and in its font;
// without an owner, over the active window.
class QtMessageBox : public MessageBox {
public:
    explicit QtMessageBox(QWidget *owner = nullptr) : owner_(owner) {}
    int Show(const std::string &text, const std::string &title, int style) override;

private:
    QWidget *owner_;
};
