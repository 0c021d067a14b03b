/*
 * Runs the patch window: builds the window and its WindowSession and wires the buttons and the
 * session's end to each other. It then pumps messages until the session posts a quit, and returns
 * the exit status.
 */
#include "shell/windows/WindowRun.h"

#include "shell/platform/Platform.h"
#include "shell/windows/Win32MessageBox.h"
#include "shell/windows/Win32PatchWindow.h"
#include "shell/WindowSession.h"

#include <windows.h>

namespace {

// Until the window is closed, or the program ends after a failure nothing handles.
int RunMessageLoop(Win32PatchWindow &window)
{
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Read on each message because the handle becomes null once the dialog closes;
        // IsDialogMessageW gives the modeless dialog its Tab, Enter and Esc handling.
        const HWND dialog = static_cast<HWND>(window.Handle());
        if (dialog && IsDialogMessageW(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // WM_QUIT's wParam, the status given to PostQuitMessage.
    return static_cast<int>(message.wParam);
}

} // namespace

int RunWindow(Platform &platform, Win32MessageBox &messageBox, LogFile *logFile)
{
    WindowSession *session = nullptr;
    // The callbacks reach the session through this pointer, which is set once the session exists,
    // because the session needs the window first.
    Win32PatchWindow window([&] { session->ApplyClicked(); }, [&] { session->CancelExitClicked(); });
    messageBox.SetOwner(window.Handle());
    WindowSession started(
        platform, window,
        [&](int exitStatus) {
            // Ending hides the window and posts the status, which ends the message loop.
            window.Hide();
            PostQuitMessage(exitStatus);
        },
        logFile);
    session = &started;
    // A run that ends during Start returns at once, without a message loop.
    if (const std::optional<int> ended = started.Start())
        return *ended;
    return started.End(RunMessageLoop(window));
}
