#include "shell/UnhandledFailure.h"

#include "shell/MessageBox.h"
#include "foundation/RunError.h"

bool runUntrapped(MessageBox &messageBox, const QString &title, const std::function<void()> &action)
{
    qint32 number = 0;
    QString description;
    try {
        action();
        return true;
    } catch (const RunError &error) {
        number = error.number();
        description = error.description();
    } catch (const std::exception &error) {
        number = ErrNo::EngineFailure;
        description = QString::fromLocal8Bit(error.what());
    }
    messageBox.show(QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(number).arg(description),
                    title, MsgStyle::Critical);
    return false;
}
