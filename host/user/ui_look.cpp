// The host's look: interface colours, interface fonts and background fills.
#include "abi/host_user.h"
#include "ui_look.h"

namespace {

// Index 138 draws response curves, 141 marks the band being edited; the others share a small
// palette of quiet tones.
constexpr COLORREF kCurveColour = RGB(46, 120, 190);
constexpr COLORREF kMarkerColour = RGB(232, 118, 32);
constexpr COLORREF kPalette[] = {
    RGB(96, 96, 96), RGB(70, 140, 90), RGB(150, 70, 120), RGB(180, 150, 40), RGB(60, 110, 150), RGB(170, 80, 60),
};

// Plain pointers, not a container: the fonts are released when the library unloads, which may
// be after the program's static objects are gone.
HFONT gSmallFont = nullptr;
HFONT gDialogFont = nullptr;

// Index 100 is the small font of axis labels; every other index gets the dialogs' usual font.
HFONT CreateUiFont(int32_t index)
{
    const int height = index == 100 ? -9 : -11;
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

}  // namespace

void ReleaseUiFonts()
{
    if (gSmallFont)
        DeleteObject(gSmallFont);
    if (gDialogFont)
        DeleteObject(gDialogFont);
    gSmallFont = nullptr;
    gDialogFont = nullptr;
}

extern "C" {

ODLUSR_API COLORREF ODLAPI OdGetUIColor(int32_t index)
{
    if (index == 138)
        return kCurveColour;
    if (index == 141)
        return kMarkerColour;
    const uint32_t count = sizeof kPalette / sizeof kPalette[0];
    return kPalette[static_cast<uint32_t>(index) % count];
}

// The host keeps the fonts it hands out; callers never delete them.
ODLUSR_API HFONT ODLAPI OdGetUIFont(int32_t index)
{
    HFONT& font = index == 100 ? gSmallFont : gDialogFont;
    if (!font)
        font = CreateUiFont(index);
    return font;
}

ODLUSR_API BOOL ODLAPI PatBltBk(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (height < 0) {
        y += height;
        height = -height;
    }
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (width == 0 || height == 0)
        return TRUE;
    HBRUSH brush = CreateSolidBrush(GetBkColor(dc));
    if (!brush)
        return FALSE;
    RECT area = {x, y, x + width, y + height};
    const int filled = FillRect(dc, &area, brush);
    DeleteObject(brush);
    return filled ? TRUE : FALSE;
}

}  // extern "C"
