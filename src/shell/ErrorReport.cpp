#include "shell/ErrorReport.h"

#include "shell/MessageBox.h"

ErrorReport::ErrorReport(MessageBox &messageBox, QString boxTitle)
    : messageBox_(messageBox), boxTitle_(std::move(boxTitle))
{
}

QString ErrorReport::messageText(const RunError &error, const QString &place)
{
    return QStringLiteral("Error : ") + QString::number(error.number()) + QLatin1Char(' ')
        + error.description() + QStringLiteral("\r\n") + place;
}

void ErrorReport::report(const RunError &error, const QString &place)
{
    // Raised before anything is shown, so the outcome is failure whatever the box does.
    ++failureCount_;
    messageBox_.show(messageText(error, place), boxTitle_, MsgStyle::Critical);
}
