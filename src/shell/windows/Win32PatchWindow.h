#pragma once

#include "shell/platform/PatchView.h"

#include <cstdint>
#include <functional>
#include <string>

// The patch window in plain Win32: a modeless dialog laid out in twips, with Apply as the
// default button (Enter), Cancel/Exit as the cancel button (Esc), the progress frame with its
// two boxes, the description, the progress bar and the two common-controls status bars.
// Handles are kept as void * so that this header does not bring in <windows.h>.
class Win32PatchWindow : public PatchView {
public:
    Win32PatchWindow(std::function<void()> applyClicked, std::function<void()> cancelExitClicked);
    Win32PatchWindow(const Win32PatchWindow &) = delete;
    Win32PatchWindow &operator=(const Win32PatchWindow &) = delete;
    ~Win32PatchWindow() override;

    void SetStatusText(const std::string &text) override;
    void SetPathText(const std::string &path) override;
    void SetBackupPath(const std::string &path) override;
    void SetProgress(std::int16_t value) override;

    void Show(const std::string &patchTitle, const std::string &patchDescription) override;
    void SetVersionText(const std::string &text) override;
    void SetCheck(int index, int value) override;
    void SetReasonText(const std::string &text) override;
    void SetApplyEnabled(bool enabled) override;
    void SetBusy(bool busy) override;
    void SetCancelExitCaption(const std::string &caption) override;
    void SetCancelExitToolTip(const std::string &toolTip) override;
    void Close() override;

    // Hides the window at once, as the program ends after a failure nothing handles.
    void Hide();
    // The dialog's window handle; null once it is closed.
    void *Handle() const { return dialog_; }
    // A message to the dialog, from its dialog procedure: whether it was handled.
    bool Receive(void *dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                 std::intptr_t &result);

private:
    struct Controls;

    void CreateControls();
    void ArrangeStatusBar();
    void SetToolTip(void *control, const std::wstring &text);

    std::function<void()> applyClicked_;
    std::function<void()> cancelExitClicked_;
    void *dialog_ = nullptr;
    Controls *controls_ = nullptr;
    std::wstring pathText_;    // the path bar's one panel, drawn with its middle elided
    std::wstring pathToolTip_; // the whole path, then the backup
    bool busy_ = false;        // checks and steps at work: no button, the wait cursor
    void *focusBeforeBusy_ = nullptr;
};
