/*
 * Test doubles that record each call and answer from settings the test can change.
 */
#include "support/TestDoubles.h"

#include "foundation/RunError.h"

int RecordingMessageBox::show(const QString &text, const QString &title, int style)
{
    shown.append({text, title, style});
    if (!answers.isEmpty())
        return answers.takeFirst();
    // With no queued answer, a YesNo box gets Yes and every other style gets Ok.
    return style == MsgStyle::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

void RecordingProgramStarter::start(const QString &fileName, int windowStyle)
{
    // The throw comes before anything is recorded, so a failed start leaves started and
    // windowStyles unchanged.
    if (fail)
        throw RunError(ErrNo::FileNotFound, QStringLiteral("File not found"));
    started.append(fileName);
    windowStyles.append(windowStyle);
}
