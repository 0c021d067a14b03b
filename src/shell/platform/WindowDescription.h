#pragma once

// The patch window as both front ends lay it out: each control's place in twips of the client
// area (1440 to the inch, so the window keeps its proportions at any resolution), its caption
// and tooltip, and the fonts and colours. Only data: the desktop and the Win32 window each
// build their controls from it.
namespace WindowDescription {

struct Place {
    int left;
    int top;
    int width;
    int height;

    constexpr int Bottom() const { return top + height; }
};

struct Font {
    const char *face;
    int tenthsOfPoint;
    bool bold;
    bool italic;
};

struct Colour {
    int red;
    int green;
    int blue;
};

constexpr int TwipsPerInch = 1440;

constexpr int ClientWidth = 6144;
constexpr int ClientHeight = 4452;

// Every control's captions are sized for this font; larger desktop fonts would clip them.
constexpr Font DialogFont{"Arial", 80, false, false};

constexpr Place Title{0, 30, 6135, 465};
constexpr Font TitleFont{"Arial", 120, true, true};
constexpr Colour TitleText{0, 0, 192};
constexpr Colour TitleBackground{255, 255, 255};

constexpr Place Apply{4920, 600, 1095, 405};
constexpr const char *ApplyCaption = "&Apply";
constexpr const char *ApplyToolTip = "Click to apply the patch";

constexpr Place CancelExit{4920, 1080, 1095, 405};
constexpr const char *CancelCaption = "&Cancel";
constexpr const char *CancelToolTip = "Click to cancel and abort the patch";

constexpr Place ProgressFrame{120, 600, 4275, 1035};
constexpr const char *ProgressFrameCaption = "Progress.. ";
// The two boxes, inside the frame, one under the other; indexed as PatchView's boxes.
constexpr Place ProgressBoxes[2] = {{240, 360, 1935, 225}, {240, 660, 1935, 225}};
constexpr const char *ProgressBoxCaptions[2] = {"Connected to ORVA", "Applied the Patch"};

// One pixel high, whatever the resolution; it runs a little past the client area's right edge.
constexpr Place SeparatorLine{120, 1740, 6060, 0};
constexpr Colour SeparatorColour{128, 128, 128};

// The description, then what Apply tells: the verdict and the path of the copy from before the
// patch. Tall enough for the three lines of the description, the verdict and a path that takes
// two lines of its own.
constexpr Place Reason{120, 1830, 5925, 1590};
constexpr Font ReasonFont{"Arial", 84, false, false};

constexpr Place ProgressBar{60, 3510, 6045, 165};

constexpr Place PathBar{0, 3756, 6144, 348};
constexpr const char *PathPrefix = "Database path: ";
// The path bar's tooltip: the data file's whole path, then this and the copy's path.
constexpr const char *BackupToolTipPrefix = "Backup: ";

// Status bar panels: the status (taking what the others leave), the version (as wide as its
// text) and the date, each at least as wide as given here.
constexpr Place StatusBar{0, 4104, 6144, 348};
constexpr int StatusPanelMinimum = 800;
constexpr int VersionPanelMinimum = 800;
constexpr int DatePanelWidth = 1000;

constexpr const char *WindowTitle = "ORVA(tm) - Electronic Quanta Compendium ";

} // namespace WindowDescription
