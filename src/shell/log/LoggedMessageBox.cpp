/*
 * Shows each box through the wrapped message box, then writes the box and its answer to the log
 * file, when there is one.
 */
#include "shell/log/LoggedMessageBox.h"

#include "shell/console/ConsoleMessageBox.h"
#include "shell/log/LogFile.h"

int LoggedMessageBox::Show(const std::string &text, const std::string &title, int style)
{
    const int answer = shown_.Show(text, title, style);
    if (file_)
        file_->Write(MessageRecord(title, text, answer));
    return answer;
}
