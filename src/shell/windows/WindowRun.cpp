#include "shell/windows/WindowRun.h"

#include "BuildIdentity.h"
#include "foundation/Text.h"
#include "shell/ExitStatus.h"
#include "shell/MessageBox.h"
#include "shell/Platform.h"
#include "shell/windows/Win32MessageBox.h"

int RunWindow(Platform &platform, Win32MessageBox &messageBox)
{
    if (!platform.options.refused.empty()) {
        messageBox.Show(ReplaceAll(RefusalText(platform.options), "\n", "\r\n"), BuildIdentity::ProgramTitle,
                        MsgStyle::OkOnly);
        return ExitStatus::Usage;
    }
    // The window itself follows.
    return ExitStatus::NoDisplay;
}
