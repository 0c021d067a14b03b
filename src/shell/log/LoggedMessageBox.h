#pragma once

#include "shell/platform/MessageBox.h"

class LogFile;

// The platform's message box, with every box and its answer also kept in the --log file
// (when there is one).
class LoggedMessageBox : public MessageBox {
public:
    LoggedMessageBox(MessageBox &shown, LogFile *file) : shown_(shown), file_(file) {}
    int Show(const std::string &text, const std::string &title, int style) override;

private:
    MessageBox &shown_;
    LogFile *file_;
};
