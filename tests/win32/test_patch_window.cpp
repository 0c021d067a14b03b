// The Win32 patch window, made for real under Wine: what Apply leaves under the progress box
// is read whole above the progress bar.
#include "shell/platform/WindowDescription.h"
#include "foundation/windows/WideText.h"
#include "shell/windows/Win32PatchWindow.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>

namespace {

// Ends with "\r\n", so the text after Apply puts a blank line between the description and the
// success line.
const std::string Description = "The patch will modify probabilities for Burkholderia pseudomallei in the Quanta "
                                "QD Plus System and will update taxonomy and notes in multiple Quanta systems.\r\n";

// Paths of different lengths, one a share path with spaces, so each text wraps differently at the
// reason's width.
const char *const Backups[] = {
    "C:\\Program Files (x86)\\ORVA\\ORVAData-before-0613.mdb",
    "\\\\labserver\\orva share\\Mikrobiologie Station 3\\Compendium\\ORVAData-before-0613-2.mdb",
    "D:\\Labor\\Mikrobiologie\\Identifikation\\Kompendium\\ORVA\\ORVAData-before-0613.mdb",
};

std::string TextAfterApply(const std::string &backup)
{
    return Description + "\r\nPatch applied successfully.\r\nThe data file as it was before the patch: " + backup;
}

std::wstring ClassOf(HWND control)
{
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return name;
}

std::wstring TextOf(HWND control)
{
    // Sized one past the length for the terminating null; the resize then keeps only the
    // characters GetWindowTextW reports copied, dropping the null.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Returning TRUE keeps the enumeration going; the vector travels through the LPARAM.
BOOL CALLBACK CollectChild(HWND child, LPARAM children)
{
    reinterpret_cast<std::vector<HWND> *>(children)->push_back(child);
    return TRUE;
}

std::vector<HWND> ChildrenOf(HWND dialog)
{
    std::vector<HWND> children;
    // EnumChildWindows also visits children of children, so nested controls are found too.
    EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

// Returns the first control of the class; an empty text matches any control of that class.
HWND ChildOfClass(HWND dialog, const wchar_t *windowClass, const std::wstring &text = {})
{
    for (HWND child : ChildrenOf(dialog))
        if (ClassOf(child) == windowClass && (text.empty() || TextOf(child) == text))
            return child;
    return nullptr;
}

// The window's own rectangle of a control, in the dialog's client coordinates.
RECT PlaceOf(HWND dialog, HWND control)
{
    RECT place{};
    GetWindowRect(control, &place);
    // A RECT is two POINTs, so mapping two points from screen coordinates (nullptr) moves both
    // corners into the dialog's client area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&place), 2);
    return place;
}

// The height the text takes when a static control breaks it into lines of the given width.
int HeightOfText(HFONT font, const std::wstring &text, int width)
{
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT needed{0, 0, width, 0};
    // DT_CALCRECT draws nothing: with the width fixed it sets the bottom to the wrapped text's
    // height. DT_NOPREFIX keeps '&' as a plain letter.
    DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return needed.bottom - needed.top;
}

int Scaled(int twips, int dpi)
{
    return MulDiv(twips, dpi, WindowDescription::TwipsPerInch);
}

} // namespace

TEST_CASE("the text after Apply stands whole above the progress bar")
{
    // Empty callbacks suffice, since only the layout is examined.
    Win32PatchWindow window([] {}, [] {});
    const HWND dialog = static_cast<HWND>(window.Handle());
    REQUIRE(dialog != nullptr);
    window.Show("ORVA Patch 0613", Description);

    for (const char *backup : Backups) {
        CAPTURE(backup);
        const std::wstring text = Wide(TextAfterApply(backup));
        window.SetReasonText(TextAfterApply(backup));
        const HWND reason = ChildOfClass(dialog, WC_STATICW, text);
        const HWND bar = ChildOfClass(dialog, PROGRESS_CLASSW);
        REQUIRE(reason != nullptr);
        REQUIRE(bar != nullptr);
        const RECT reasonPlace = PlaceOf(dialog, reason);
        const RECT barPlace = PlaceOf(dialog, bar);
        // Measured in the control's own font, so the wrapping matches what the static control
        // draws.
        const auto font = reinterpret_cast<HFONT>(SendMessageW(reason, WM_GETFONT, 0, 0));
        // The height the wrapped text needs at the control's width must fit within the control's
        // height.
        CHECK(HeightOfText(font, text, reasonPlace.right - reasonPlace.left) <= reasonPlace.bottom - reasonPlace.top);
        CHECK(reasonPlace.bottom <= barPlace.top);
    }
}

// A desktop at 144 DPI grows the fonts and the twips alike; the same text in the reason's
// font at that resolution fits the reason's place there.
TEST_CASE("at 144 DPI the reason's place still holds the text after Apply")
{
    namespace Described = WindowDescription;
    constexpr int Dpi = 144;
    // A negative height asks for that character height. Tenths of a point times DPI over 720 (ten
    // tenths, 72 points per inch) gives pixels: 90 tenths at 144 DPI give 18.
    const HFONT font =
        CreateFontW(-MulDiv(Described::ReasonFont.tenthsOfPoint, Dpi, 720), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                    DEFAULT_PITCH | FF_SWISS, Wide(Described::ReasonFont.face).c_str());
    REQUIRE(font != nullptr);
    for (const char *backup : Backups) {
        CAPTURE(backup);
        CHECK(HeightOfText(font, Wide(TextAfterApply(backup)), Scaled(Described::Reason.width, Dpi))
              <= Scaled(Described::Reason.height, Dpi));
    }
    // Compared after scaling, because MulDiv's rounding could reorder edges that touch in twips.
    CHECK(Scaled(Described::Reason.Bottom(), Dpi) <= Scaled(Described::ProgressBar.top, Dpi));
    // The font was made by this test, so it is deleted here.
    DeleteObject(font);
}
