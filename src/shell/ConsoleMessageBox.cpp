/*
 * Stands in for a message box on a console. Each Show writes one line to the given stream and
 * returns at once, without waiting.
 */
#include "shell/ConsoleMessageBox.h"

#include "shell/ConsoleOutput.h"

ConsoleMessageBox::ConsoleMessageBox(std::FILE *err) : err_(err)
{
}

int ConsoleMessageBox::Show(const std::string &text, const std::string &title, int style)
{
    const bool question = style == MsgStyle::YesNo;
    WriteLine(err_, "message " + Quoted(title) + " " + Quoted(text) + " answer " + (question ? "No" : "OK"));
    return question ? MsgAnswer::No : MsgAnswer::Ok;
}
