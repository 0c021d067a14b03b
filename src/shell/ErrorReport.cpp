#include "shell/ErrorReport.h"

#include "shell/platform/MessageBox.h"

ErrorReport::ErrorReport(MessageBox &messageBox, std::string boxTitle)
    : messageBox_(messageBox), boxTitle_(std::move(boxTitle))
{
}

std::string ErrorReport::MessageText(const RunError &error, const std::string &place)
{
    return "Error : " + std::to_string(error.Number()) + " " + error.Description() + "\r\n" + place;
}

void ErrorReport::Report(const RunError &error, const std::string &place)
{
    // Raised before anything is shown, so the outcome is failure whatever the box does.
    if (failureCount_++ == 0)
        firstFailure_ = error.Number();
    messageBox_.Show(MessageText(error, place), boxTitle_, MsgStyle::Critical);
}
