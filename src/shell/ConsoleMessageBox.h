#pragma once

#include "shell/MessageBox.h"

#include <cstdio>

// A message box nobody can answer: its title and text go to standard error, and it is
// answered with its default button, except that the start question is answered No, so an
// unattended run starts nothing.
class ConsoleMessageBox : public MessageBox {
public:
    explicit ConsoleMessageBox(std::FILE *err = stderr);
    int show(const QString &text, const QString &title, int style) override;

private:
    std::FILE *err_;
};
