#include "shell/ConsoleMessageBox.h"

#include "shell/ConsoleOutput.h"

ConsoleMessageBox::ConsoleMessageBox(std::FILE *err) : err_(err)
{
}

int ConsoleMessageBox::show(const QString &text, const QString &title, int style)
{
    const bool question = style == MsgStyle::YesNo;
    writeLine(err_, QStringLiteral("message %1 %2 answer %3")
                        .arg(quoted(title), quoted(text), question ? QStringLiteral("No") : QStringLiteral("OK")));
    return question ? MsgAnswer::No : MsgAnswer::Ok;
}
