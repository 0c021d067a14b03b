#pragma once

#include "shell/platform/MessageBox.h"

#include <cstdio>
#include <string>

// A message box nobody can answer: one record on standard error with its title, its text
// (line breaks escaped) and the answer taken, which is its default button, except that a
// Yes/No question is answered No, so an unattended run starts nothing.
// "message "TITLE" "TEXT" answer OK": a box and the button that answered it, as one record.
std::string MessageRecord(const std::string &title, const std::string &text, int answer);

class ConsoleMessageBox : public MessageBox {
public:
    explicit ConsoleMessageBox(std::FILE *err = stderr);
    int Show(const std::string &text, const std::string &title, int style) override;

private:
    std::FILE *err_;
};
