#include "shell/ConsoleMessageBox.h"

#include <QString>

ConsoleMessageBox::ConsoleMessageBox(std::FILE *err) : err_(err)
{
}

int ConsoleMessageBox::show(const QString &text, const QString &title, int style)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fprintf(err_, "%s: %s\n", title.toLocal8Bit().constData(), shown.toLocal8Bit().constData());
    std::fflush(err_);
    return style == MsgStyle::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}
