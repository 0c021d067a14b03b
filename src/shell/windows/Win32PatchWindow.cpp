#include "shell/windows/Win32PatchWindow.h"

#include "edits/StatusDisplay.h"
#include "shell/platform/WindowDescription.h"
#include "foundation/windows/WideText.h"

#include <algorithm>
#include <windows.h>
#include <commctrl.h>

// The program's icon in the resources (ORVAPatch.rc).
constexpr int ProgramIcon = 1;

namespace {

// Control identifiers: Apply and Cancel/Exit carry the dialog's own OK and Cancel, so that the
// dialog manager presses them for Enter and Esc.
constexpr int ApplyId = IDOK;
constexpr int CancelExitId = IDCANCEL;
constexpr int PathBarId = 100;

namespace Described = WindowDescription;

constexpr COLORREF ColourOf(const Described::Colour &described)
{
    return RGB(described.red, described.green, described.blue);
}

// An empty modeless dialog, sized once its controls are made; no font of its own, as each
// control is given its font from the window's description.
struct alignas(4) EmptyDialog {
    DLGTEMPLATE dialog;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto *window = reinterpret_cast<Win32PatchWindow *>(GetWindowLongPtrW(dialog, DWLP_USER));
    INT_PTR result = FALSE;
    if (window && window->Receive(dialog, message, wParam, lParam, result))
        return result;
    return FALSE;
}

HFONT FontOf(const Described::Font &described, int dpiY)
{
    return CreateFontW(-MulDiv(described.tenthsOfPoint, dpiY, 720), 0, 0, 0, described.bold ? FW_BOLD : FW_NORMAL,
                       described.italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, Wide(described.face).c_str());
}

// The system's short date, for the status bar's date panel.
std::wstring ShortDate()
{
    wchar_t date[80] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 80, nullptr);
    return date;
}

} // namespace

struct Win32PatchWindow::Controls {
    int dpiX = 96;
    int dpiY = 96;
    HWND title = nullptr;
    HWND apply = nullptr;
    HWND cancelExit = nullptr;
    HWND frame = nullptr;
    HWND boxes[2] = {};
    HWND line = nullptr;
    HWND reason = nullptr;
    HWND progress = nullptr;
    HWND pathBar = nullptr;
    HWND statusBar = nullptr;
    HWND toolTips = nullptr;
    HFONT dialogFont = nullptr;
    HFONT titleFont = nullptr;
    HFONT reasonFont = nullptr;
    HBRUSH titleBrush = CreateSolidBrush(ColourOf(Described::TitleBackground));
    HBRUSH lineBrush = CreateSolidBrush(ColourOf(Described::SeparatorColour));

    ~Controls()
    {
        for (HGDIOBJ object : {static_cast<HGDIOBJ>(dialogFont), static_cast<HGDIOBJ>(titleFont),
                               static_cast<HGDIOBJ>(reasonFont), static_cast<HGDIOBJ>(titleBrush),
                               static_cast<HGDIOBJ>(lineBrush)})
            if (object)
                DeleteObject(object);
    }

    int X(int twips) const { return MulDiv(twips, dpiX, Described::TwipsPerInch); }
    int Y(int twips) const { return MulDiv(twips, dpiY, Described::TwipsPerInch); }

    HWND Make(HWND parent, const wchar_t *windowClass, const std::wstring &text, DWORD style, int id,
              const Described::Place &place, HFONT font) const
    {
        HWND control = CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, X(place.left),
                                       Y(place.top), X(place.width), Y(place.height), parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    }
};

Win32PatchWindow::Win32PatchWindow(std::function<void()> applyClicked, std::function<void()> cancelExitClicked)
    : applyClicked_(std::move(applyClicked)), cancelExitClicked_(std::move(cancelExitClicked)),
      controls_(new Controls)
{
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    EmptyDialog empty{};
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    empty.dialog.dwExtendedStyle = WS_EX_APPWINDOW;
    CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, nullptr, DialogProc,
                               reinterpret_cast<LPARAM>(this));
}

Win32PatchWindow::~Win32PatchWindow()
{
    if (dialog_)
        DestroyWindow(static_cast<HWND>(dialog_));
    delete controls_;
}

void Win32PatchWindow::CreateControls()
{
    Controls &c = *controls_;
    const HWND dialog = static_cast<HWND>(dialog_);
    const HDC screen = GetDC(dialog);
    c.dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    c.dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(dialog, screen);
    c.dialogFont = FontOf(Described::DialogFont, c.dpiY);
    c.titleFont = FontOf(Described::TitleFont, c.dpiY);
    c.reasonFont = FontOf(Described::ReasonFont, c.dpiY);

    // Made in tab order: the dialog manager moves the focus in the order the controls were made.
    c.apply = c.Make(dialog, WC_BUTTONW, Wide(Described::ApplyCaption), BS_DEFPUSHBUTTON | WS_TABSTOP, ApplyId,
                     Described::Apply, c.dialogFont);
    c.statusBar = c.Make(dialog, STATUSCLASSNAMEW, L"", CCS_NOPARENTALIGN | CCS_NORESIZE, 0, Described::StatusBar,
                         c.dialogFont);
    c.cancelExit = c.Make(dialog, WC_BUTTONW, Wide(Described::CancelCaption), BS_PUSHBUTTON | WS_TABSTOP,
                          CancelExitId, Described::CancelExit, c.dialogFont);
    c.title = c.Make(dialog, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, 0, Described::Title, c.titleFont);
    c.frame = c.Make(dialog, WC_BUTTONW, Wide(Described::ProgressFrameCaption), BS_GROUPBOX, 0,
                     Described::ProgressFrame, c.dialogFont);
    // The boxes report what the program did; the user cannot tick them. The dialog holds them,
    // at their places inside the frame.
    for (int i = 0; i < 2; ++i) {
        Described::Place place = Described::ProgressBoxes[i];
        place.left += Described::ProgressFrame.left;
        place.top += Described::ProgressFrame.top;
        c.boxes[i] = c.Make(dialog, WC_BUTTONW, Wide(Described::ProgressBoxCaptions[i]), BS_3STATE, 0, place,
                            c.dialogFont);
    }
    c.reason = c.Make(dialog, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, 0, Described::Reason, c.reasonFont);
    c.progress = c.Make(dialog, PROGRESS_CLASSW, L"", 0, 0, Described::ProgressBar, c.dialogFont);
    SendMessageW(c.progress, PBM_SETRANGE32, 0, 100);
    c.pathBar = c.Make(dialog, STATUSCLASSNAMEW, L"", CCS_NOPARENTALIGN | CCS_NORESIZE, PathBarId, Described::PathBar,
                       c.dialogFont);
    // One pixel high at any resolution.
    const Described::Place &line = Described::SeparatorLine;
    c.line = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE, c.X(line.left), c.Y(line.top),
                             c.X(line.left + line.width) - c.X(line.left) + 1, 1, dialog, nullptr,
                             GetModuleHandleW(nullptr), nullptr);

    // The path bar's one panel is drawn by the window, so that a long path loses its middle.
    int wholeWidth = -1;
    SendMessageW(c.pathBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&wholeWidth));
    SendMessageW(c.pathBar, SB_SETTEXTW, SBT_OWNERDRAW, 0);
    ArrangeStatusBar();
    SendMessageW(c.statusBar, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(ShortDate().c_str()));

    c.toolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // A width lets the path's tooltip break at its line breaks.
    SendMessageW(c.toolTips, TTM_SETMAXTIPWIDTH, 0, c.X(14400));
    for (HWND control : {c.apply, c.cancelExit, c.pathBar}) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = dialog;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = const_cast<wchar_t *>(L"");
        SendMessageW(c.toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    SetToolTip(c.apply, Wide(Described::ApplyToolTip));
    SetToolTip(c.cancelExit, Wide(Described::CancelToolTip));

    // The frame and title bar come around the described client area.
    RECT outer{0, 0, c.X(Described::ClientWidth), c.Y(Described::ClientHeight)};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(dialog, nullptr, work.left + std::max(0L, (work.right - work.left - width) / 2),
                 work.top + std::max(0L, (work.bottom - work.top - height) / 2), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIcon));
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageW(dialog, DM_SETDEFID, ApplyId, 0);
}

// Panel 1 takes what panels 2 (as wide as its text) and 3 leave.
void Win32PatchWindow::ArrangeStatusBar()
{
    const Controls &c = *controls_;
    RECT bar{};
    GetClientRect(c.statusBar, &bar);
    wchar_t version[256] = {};
    SendMessageW(c.statusBar, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(version));
    const HDC dc = GetDC(c.statusBar);
    const HGDIOBJ previous = SelectObject(dc, c.dialogFont);
    SIZE text{};
    GetTextExtentPoint32W(dc, version, lstrlenW(version), &text);
    SelectObject(dc, previous);
    ReleaseDC(c.statusBar, dc);
    int borders[3] = {};
    SendMessageW(c.statusBar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    const int versionWidth = std::max(c.X(Described::VersionPanelMinimum), static_cast<int>(text.cx) + 2 * borders[1] + 2 * GetSystemMetrics(SM_CXEDGE) + 4);
    const int dateWidth = c.X(Described::DatePanelWidth);
    const int firstWidth = std::max(c.X(Described::StatusPanelMinimum), static_cast<int>(bar.right) - versionWidth - dateWidth);
    int rightEdges[3] = {firstWidth, firstWidth + versionWidth, -1};
    SendMessageW(c.statusBar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rightEdges));
}

void Win32PatchWindow::SetToolTip(void *control, const std::wstring &text)
{
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = static_cast<HWND>(dialog_);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t *>(text.c_str());
    SendMessageW(controls_->toolTips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool Win32PatchWindow::Receive(void *dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               std::intptr_t &result)
{
    Controls &c = *controls_;
    switch (message) {
    case WM_INITDIALOG:
        dialog_ = dialog;
        CreateControls();
        SetFocus(c.apply);
        result = FALSE; // the focus is set here
        return true;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return false;
        // Enter reaches Apply through the dialog manager even while it is disabled.
        if (LOWORD(wParam) == ApplyId && IsWindowEnabled(c.apply))
            applyClicked_();
        else if (LOWORD(wParam) == CancelExitId)
            cancelExitClicked_();
        result = TRUE;
        return true;
    case WM_SETCURSOR:
        if (!busy_)
            return false;
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        result = TRUE;
        return true;
    case WM_CLOSE:
        // Closing from the title bar only unloads the window; it is not Cancel.
        Close();
        result = TRUE;
        return true;
    case WM_DESTROY:
        dialog_ = nullptr;
        PostQuitMessage(0);
        return false;
    case WM_CTLCOLORSTATIC: {
        const HWND control = reinterpret_cast<HWND>(lParam);
        const HDC dc = reinterpret_cast<HDC>(wParam);
        if (control == c.title) {
            SetTextColor(dc, ColourOf(Described::TitleText));
            SetBkColor(dc, ColourOf(Described::TitleBackground));
            result = reinterpret_cast<INT_PTR>(c.titleBrush);
            return true;
        }
        if (control == c.line) {
            result = reinterpret_cast<INT_PTR>(c.lineBrush);
            return true;
        }
        return false;
    }
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (item->hwndItem != c.pathBar)
            return false;
        RECT area = item->rcItem;
        area.left += 2;
        SetBkMode(item->hDC, TRANSPARENT);
        // The path loses its middle where the panel is too narrow for it.
        std::wstring shown = pathText_;
        DrawTextW(item->hDC, shown.data(), -1, &area,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
        result = TRUE;
        return true;
    }
    default:
        return false;
    }
}

void Win32PatchWindow::SetStatusText(const std::string &text)
{
    SendMessageW(controls_->statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    // Apply sets it without returning to the message loop: "Checking the data file…" must show
    // while the checks run.
    UpdateWindow(controls_->statusBar);
}

// A long path loses its middle in the bar; the tooltip shows it whole.
void Win32PatchWindow::SetPathText(const std::string &path)
{
    pathText_ = Wide(Described::PathPrefix) + Wide(path);
    pathToolTip_ = Wide(path);
    InvalidateRect(controls_->pathBar, nullptr, TRUE);
    SetToolTip(controls_->pathBar, pathToolTip_);
}

// The copy is named in the path bar's tooltip, after the data file's whole path.
void Win32PatchWindow::SetBackupPath(const std::string &path)
{
    pathToolTip_ += (pathToolTip_.empty() ? L"" : L"\r\n") + Wide(Described::BackupToolTipPrefix) + Wide(path);
    SetToolTip(controls_->pathBar, pathToolTip_);
}

void Win32PatchWindow::SetProgress(std::int16_t value)
{
    RequireProgressValue(value);
    SendMessageW(controls_->progress, PBM_SETPOS, static_cast<WPARAM>(value), 0);
    // The patch runs without returning to the message loop, so paint the bar now.
    UpdateWindow(controls_->progress);
}

void Win32PatchWindow::Show(const std::string &patchTitle, const std::string &patchDescription)
{
    SetReasonText(patchDescription);
    SetWindowTextW(controls_->title, (L" " + Wide(patchTitle)).c_str());
    SetWindowTextW(static_cast<HWND>(dialog_), Wide(Described::WindowTitle).c_str());
    ShowWindow(static_cast<HWND>(dialog_), SW_SHOW);
    SetForegroundWindow(static_cast<HWND>(dialog_));
    UpdateWindow(static_cast<HWND>(dialog_));
}

void Win32PatchWindow::SetVersionText(const std::string &text)
{
    SendMessageW(controls_->statusBar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    ArrangeStatusBar();
}

void Win32PatchWindow::SetCheck(int index, int value)
{
    RequireCheck(index, value);
    // 2 is the greyed state.
    const WPARAM state = value == 0 ? BST_UNCHECKED : value == 1 ? BST_CHECKED : BST_INDETERMINATE;
    SendMessageW(controls_->boxes[index], BM_SETCHECK, state, 0);
}

// Texts carry CR LF line breaks, which a static control breaks its lines at.
void Win32PatchWindow::SetReasonText(const std::string &text)
{
    SetWindowTextW(controls_->reason, Wide(text).c_str());
    UpdateWindow(controls_->reason);
}

void Win32PatchWindow::SetApplyEnabled(bool enabled)
{
    // A disabled Apply hands the focus (and Enter) to the next button.
    if (!enabled && GetFocus() == controls_->apply)
        SendMessageW(static_cast<HWND>(dialog_), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(controls_->cancelExit), TRUE);
    EnableWindow(controls_->apply, enabled);
}

// Apply runs without returning to the message loop: the window is painted now, and takes no
// clicks meanwhile.
void Win32PatchWindow::SetBusy(bool busy)
{
    // A disabled button loses the keyboard focus, and with it Enter and Escape: it goes back
    // where it was when the work is done.
    if (busy && !busy_)
        focusBeforeBusy_ = GetFocus();
    busy_ = busy;
    EnableWindow(controls_->apply, !busy);
    EnableWindow(controls_->cancelExit, !busy);
    if (!busy && focusBeforeBusy_)
        SetFocus(static_cast<HWND>(focusBeforeBusy_));
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
    UpdateWindow(static_cast<HWND>(dialog_));
}

void Win32PatchWindow::SetCancelExitCaption(const std::string &caption)
{
    SetWindowTextW(controls_->cancelExit, Wide(caption).c_str());
}

void Win32PatchWindow::SetCancelExitToolTip(const std::string &toolTip)
{
    SetToolTip(controls_->cancelExit, Wide(toolTip));
}

void Win32PatchWindow::Close()
{
    if (dialog_)
        DestroyWindow(static_cast<HWND>(dialog_));
}

void Win32PatchWindow::Hide()
{
    if (dialog_)
        ShowWindow(static_cast<HWND>(dialog_), SW_HIDE);
}
