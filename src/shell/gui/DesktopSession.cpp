/*
 * Ties the Qt patch window to a WindowSession: button signals reach its handlers, and its end
 * callback hides the window and emits Ended.
 */
#include "shell/gui/DesktopSession.h"

DesktopSession::DesktopSession(Platform platform, PatchWindow &window, LogFile *logFile)
    : window_(window),
      session_(
          std::move(platform), window_,
          [this](int exitStatus) {
              window_.hide();
              emit Ended(exitStatus);
          },
          logFile)
{
    connect(&window_, &PatchWindow::ApplyClicked, this, [this] { session_.ApplyClicked(); });
    connect(&window_, &PatchWindow::CancelExitClicked, this, [this] { session_.CancelExitClicked(); });
}
