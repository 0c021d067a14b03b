#pragma once

#include "edits/StatusDisplay.h"

#include <string>

// Everything start-up, Apply and Exit do to the patch window. The desktop window and the
// unattended console both implement it, so the same logic drives either.
class PatchView : public StatusDisplay {
public:
    static constexpr int ConnectedBox = 0;  // "Connected to ORVA"
    static constexpr int AppliedBox = 1;    // "Applied the Patch"

    // Shows the window modelessly; its load step puts the title and description in place.
    virtual void Show(const std::string &patchTitle, const std::string &patchDescription) = 0;
    // Where the copy of the data file made before the patch's first write is.
    virtual void SetBackupPath(const std::string &path) = 0;
    // Panel 2 of the status bar.
    virtual void SetVersionText(const std::string &text) = 0;
    // The progress box's value: 0 not ticked, 1 ticked, 2 greyed.
    virtual void SetCheck(int index, int value) = 0;
    // The whole text under the progress box, replacing what it showed.
    virtual void SetReasonText(const std::string &text) = 0;
    virtual void SetApplyEnabled(bool enabled) = 0;
    // While the checks and the steps run: Apply and Cancel/Exit disabled and the wait cursor.
    virtual void SetBusy(bool busy) = 0;
    virtual void SetCancelExitCaption(const std::string &caption) = 0;
    virtual void SetCancelExitToolTip(const std::string &toolTip) = 0;
    // Closes (unloads) the window; the program ends when no window is left.
    virtual void Close() = 0;
};

// SetCheck's index must name a progress box and its value be 0, 1 or 2; otherwise a RunError
// (no such control array element, or an invalid property value).
void RequireCheck(int index, int value);
