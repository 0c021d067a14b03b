#pragma once

#include "shell/MessageBox.h"

#include <cstdio>

// A message box nobody can answer: one record on standard error with its title, its text
// (line breaks escaped) and the answer taken, which is its default button, except that a
// Yes/No question is answered No, so an unattended run starts nothing.
class ConsoleMessageBox : public MessageBox {
public:
    explicit ConsoleMessageBox(std::FILE *err = stderr);
    int Show(const std::string &text, const std::string &title, int style) override;

private:
    std::FILE *err_;
};
