// Plain drawings of the host controls: filled rectangles only, so that they look the same on
// every display, the headless one included.
#include "host_controls.h"

namespace {

// At 96 dots per inch; on Windows they grow with the display's resolution.
constexpr int kThumbThickness = 8;
constexpr int kGrooveThickness = 4;

int Scaled(HDC dc, int pixels)
{
#if defined(_WIN32)
    return MulDiv(pixels, GetDeviceCaps(dc, LOGPIXELSY), 96);
#else
    (void)dc;
    return pixels;
#endif
}

void Fill(HDC dc, int left, int top, int right, int bottom, int systemColour)
{
    RECT area = {left, top, right, bottom};
    FillRect(dc, &area, GetSysColorBrush(systemColour));
}

// Where the thumb starts along the groove, 0 at the minimum.
int ThumbOffset(HWND control, int travel)
{
    const int64_t lower = static_cast<int32_t>(ReadSlot(control, kSlotMin));
    const int64_t upper = static_cast<int32_t>(ReadSlot(control, kSlotMax));
    const int64_t position = static_cast<int32_t>(ReadSlot(control, kSlotPos));
    if (upper <= lower || travel <= 0)
        return 0;
    return static_cast<int>((position - lower) * travel / (upper - lower));
}

// The colours of one drawing: greyed when the control is disabled.
struct ControlColours {
    int groove;
    int thumbEdge;
    int thumbFace;
    int arrow;
};

ControlColours ColoursOf(HWND control)
{
    if (IsWindowEnabled(control))
        return ControlColours{COLOR_BTNSHADOW, COLOR_BTNTEXT, COLOR_BTNHIGHLIGHT, COLOR_BTNTEXT};
    return ControlColours{COLOR_3DLIGHT, COLOR_GRAYTEXT, COLOR_BTNFACE, COLOR_GRAYTEXT};
}

void PaintThumb(HDC dc, int left, int top, int right, int bottom, const ControlColours& colours)
{
    Fill(dc, left, top, right, bottom, colours.thumbEdge);
    Fill(dc, left + 1, top + 1, right - 1, bottom - 1, colours.thumbFace);
}

void PaintFader(HWND control, HDC dc, const RECT& client, const ControlColours& colours)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int groove = Scaled(dc, kGrooveThickness), thumb = Scaled(dc, kThumbThickness);
    const int grooveLeft = (width - groove) / 2;
    Fill(dc, grooveLeft, 0, grooveLeft + groove, height, colours.groove);
    const int thumbTop = height - thumb - ThumbOffset(control, height - thumb);
    PaintThumb(dc, 0, thumbTop, width, thumbTop + thumb, colours);
}

void PaintTrackbar(HWND control, HDC dc, const RECT& client, const ControlColours& colours)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int groove = Scaled(dc, kGrooveThickness), thumb = Scaled(dc, kThumbThickness);
    const int grooveTop = (height - groove) / 2;
    Fill(dc, 0, grooveTop, width, grooveTop + groove, colours.groove);
    const int thumbLeft = ThumbOffset(control, width - thumb);
    PaintThumb(dc, thumbLeft, 0, thumbLeft + thumb, height, colours);
}

// A triangle of one-pixel rows, pointing up or down, centred in the box.
void PaintArrow(HDC dc, int left, int top, int right, int bottom, bool up, int colour)
{
    const int rows = (bottom - top) / 3 + 1;
    const int centre = (left + right) / 2;
    const int first = top + (bottom - top - rows) / 2;
    for (int row = 0; row < rows; ++row) {
        const int half = up ? row : rows - 1 - row;
        Fill(dc, centre - half, first + row, centre + half + 1, first + row + 1, colour);
    }
}

void PaintSpinner(HDC dc, const RECT& client, const ControlColours& colours)
{
    const int width = client.right - client.left;
    const int middle = (client.bottom - client.top) / 2;
    Fill(dc, 0, middle, width, middle + 1, colours.groove);
    PaintArrow(dc, 0, 0, width, middle, true, colours.arrow);
    PaintArrow(dc, 0, middle + 1, width, client.bottom - client.top, false, colours.arrow);
}

// Every other pixel along the client edge, as the familiar dotted focus rectangle.
void PaintFocusMark(HDC dc, const RECT& client)
{
    const int right = client.right - 1;
    const int bottom = client.bottom - 1;
    for (int x = client.left; x <= right; x += 2) {
        Fill(dc, x, client.top, x + 1, client.top + 1, COLOR_BTNTEXT);
        Fill(dc, x, bottom, x + 1, bottom + 1, COLOR_BTNTEXT);
    }
    for (int y = client.top; y <= bottom; y += 2) {
        Fill(dc, client.left, y, client.left + 1, y + 1, COLOR_BTNTEXT);
        Fill(dc, right, y, right + 1, y + 1, COLOR_BTNTEXT);
    }
}

}  // namespace

void PaintRangeControl(HWND control, HDC dc, ControlKind kind)
{
    RECT client;
    GetClientRect(control, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const ControlColours colours = ColoursOf(control);
    if (kind == ControlKind::Fader)
        PaintFader(control, dc, client, colours);
    if (kind == ControlKind::Trackbar)
        PaintTrackbar(control, dc, client, colours);
    if (kind == ControlKind::Spinner)
        PaintSpinner(dc, client, colours);
    if (GetFocus() == control)
        PaintFocusMark(dc, client);
}

void PaintStaticBitmap(HWND control, HDC dc)
{
    RECT client;
    GetClientRect(control, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(ReadSlot(control, kSlotBitmap));
    if (!bitmap)
        return;
    BITMAP size = {};
    GetObjectA(bitmap, sizeof size, &size);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
#if defined(_WIN32)
    // A bitmap drawn for 96 dots per inch keeps its size on the page at any resolution.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, Scaled(dc, size.bmWidth), Scaled(dc, size.bmHeight), source, 0, 0, size.bmWidth, size.bmHeight,
               SRCCOPY);
#else
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
#endif
    SelectObject(source, previous);
    DeleteDC(source);
}
