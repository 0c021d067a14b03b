#include "shell/windows/WindowRun.h"

#include "BuildIdentity.h"
#include "foundation/Text.h"
#include "shell/ExitStatus.h"
#include "shell/MessageBox.h"
#include "shell/Platform.h"
#include "shell/WindowSession.h"
#include "shell/windows/Win32MessageBox.h"
#include "shell/windows/Win32PatchWindow.h"

#include <windows.h>

namespace {

// Until the window is closed, or the program ends after a failure nothing handles.
int RunMessageLoop(Win32PatchWindow &window)
{
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        const HWND dialog = static_cast<HWND>(window.Handle());
        if (dialog && IsDialogMessageW(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace

int RunWindow(Platform &platform, Win32MessageBox &messageBox)
{
    if (!platform.options.refused.empty()) {
        messageBox.Show(ReplaceAll(RefusalText(platform.options), "\n", "\r\n"), BuildIdentity::ProgramTitle,
                        MsgStyle::OkOnly);
        return ExitStatus::Usage;
    }
    WindowSession *session = nullptr;
    Win32PatchWindow window([&] { session->ApplyClicked(); }, [&] { session->CancelExitClicked(); });
    messageBox.SetOwner(window.Handle());
    WindowSession started(platform, window, [&](int exitStatus) {
        window.Hide();
        PostQuitMessage(exitStatus);
    });
    session = &started;
    if (const std::optional<int> ended = started.Start())
        return *ended;
    const int status = RunMessageLoop(window);
    return status != 0 ? status : started.Program().StatusAtExit();
}
