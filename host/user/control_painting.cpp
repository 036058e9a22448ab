// Plain drawings of the host controls: filled rectangles only, so that they look the same on
// every display.
#include "host_controls.h"

namespace {

constexpr int kThumbThickness = 8;
constexpr int kGrooveThickness = 4;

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
    if (upper <= lower || travel <= 0) return 0;
    return static_cast<int>((position - lower) * travel / (upper - lower));
}

void PaintFader(HWND control, HDC dc, const RECT& client)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int grooveLeft = (width - kGrooveThickness) / 2;
    Fill(dc, grooveLeft, 0, grooveLeft + kGrooveThickness, height, COLOR_BTNSHADOW);
    const int thumbTop = height - kThumbThickness - ThumbOffset(control, height - kThumbThickness);
    Fill(dc, 0, thumbTop, width, thumbTop + kThumbThickness, COLOR_BTNTEXT);
    Fill(dc, 1, thumbTop + 1, width - 1, thumbTop + kThumbThickness - 1, COLOR_BTNHIGHLIGHT);
}

void PaintTrackbar(HWND control, HDC dc, const RECT& client)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int grooveTop = (height - kGrooveThickness) / 2;
    Fill(dc, 0, grooveTop, width, grooveTop + kGrooveThickness, COLOR_BTNSHADOW);
    const int thumbLeft = ThumbOffset(control, width - kThumbThickness);
    Fill(dc, thumbLeft, 0, thumbLeft + kThumbThickness, height, COLOR_BTNTEXT);
    Fill(dc, thumbLeft + 1, 1, thumbLeft + kThumbThickness - 1, height - 1, COLOR_BTNHIGHLIGHT);
}

// A triangle of one-pixel rows, pointing up or down, centred in the box.
void PaintArrow(HDC dc, int left, int top, int right, int bottom, bool up)
{
    const int rows = (bottom - top) / 3 + 1;
    const int centre = (left + right) / 2;
    const int first = top + (bottom - top - rows) / 2;
    for (int row = 0; row < rows; ++row) {
        const int half = up ? row : rows - 1 - row;
        Fill(dc, centre - half, first + row, centre + half + 1, first + row + 1, COLOR_BTNTEXT);
    }
}

void PaintSpinner(HDC dc, const RECT& client)
{
    const int width = client.right - client.left;
    const int middle = (client.bottom - client.top) / 2;
    Fill(dc, 0, middle, width, middle + 1, COLOR_BTNSHADOW);
    PaintArrow(dc, 0, 0, width, middle, true);
    PaintArrow(dc, 0, middle + 1, width, client.bottom - client.top, false);
}

}  // namespace

void PaintRangeControl(HWND control, HDC dc, ControlKind kind)
{
    RECT client;
    GetClientRect(control, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (kind == ControlKind::Fader) PaintFader(control, dc, client);
    if (kind == ControlKind::Trackbar) PaintTrackbar(control, dc, client);
    if (kind == ControlKind::Spinner) PaintSpinner(dc, client);
}

void PaintStaticBitmap(HWND control, HDC dc)
{
    RECT client;
    GetClientRect(control, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(ReadSlot(control, kSlotBitmap));
    if (!bitmap) return;
    BITMAP size = {};
    GetObjectA(bitmap, sizeof size, &size);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}
