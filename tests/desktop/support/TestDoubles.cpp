/*
 * Test doubles that log each message box and program start; boxes answer from the front of a
 * queue, and a set fail flag throws before a start is logged.
 */
#include "support/TestDoubles.h"

#include "foundation/RunError.h"

int RecordingMessageBox::Show(const std::string &text, const std::string &title, int style)
{
    shown.append({QString::fromStdString(text), QString::fromStdString(title), style});
    if (!answers.isEmpty())
        return answers.takeFirst();
    // With the queue empty, a YesNo box answers Yes and any other style Ok.
    return style == MsgStyle::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

void RecordingProgramStarter::Start(const std::string &fileName, int windowStyle)
{
    if (fail)
        throw RunError(ErrNo::FileNotFound, "File not found");
    started.append(QString::fromStdString(fileName));
    windowStyles.append(windowStyle);
}
