#include "shell/UnhandledFailure.h"

#include "foundation/RunError.h"
#include "shell/platform/MessageBox.h"

bool RunUntrapped(MessageBox &messageBox, const std::string &title, const std::function<void()> &action)
{
    std::int32_t number = 0;
    std::string description;
    try {
        action();
        return true;
    } catch (const RunError &error) {
        number = error.Number();
        description = error.Description();
    } catch (const std::exception &error) {
        // A standard exception carries no number, so it is shown as an engine failure.
        number = ErrNo::EngineFailure;
        description = error.what();
    }
    messageBox.Show("Run-time error '" + std::to_string(number) + "':\r\n\r\n" + description, title,
                    MsgStyle::Critical);
    return false;
}
