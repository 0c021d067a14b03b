/*
 * Stands in for a message box on the console. Each box becomes one record on the error stream and
 * is answered at once, without waiting.
 */
#include "shell/console/ConsoleMessageBox.h"

#include "shell/console/ConsoleOutput.h"
#include "shell/log/RecordValue.h"

std::string MessageRecord(const std::string &title, const std::string &text, int answer)
{
    const std::string button = answer == MsgAnswer::Yes ? "Yes" : answer == MsgAnswer::No ? "No" : "OK";
    return "message " + RecordValue(title) + " " + RecordValue(text) + " answer " + button;
}

ConsoleMessageBox::ConsoleMessageBox(std::FILE *err) : err_(err)
{
}

int ConsoleMessageBox::Show(const std::string &text, const std::string &title, int style)
{
    // A Yes/No box is answered No; every other style is answered OK.
    const int answer = style == MsgStyle::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    WriteLine(err_, MessageRecord(title, text, answer));
    return answer;
}
