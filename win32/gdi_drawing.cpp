// Drawing on pixel surfaces: fills, pattern and bit block transfers, pixels, and the scripting
// access to a window's or a bitmap's pixels.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "gdi_objects.h"
#include "headless_script.h"
#include "window_system.h"

using namespace headless;

namespace {

// Applies a raster operation that needs no source; false for one this layer does not know.
bool PatternPixel(DWORD rop, uint32_t pattern, uint32_t& pixel)
{
    switch (rop) {
    case PATCOPY:
        pixel = pattern;
        return true;
    case PATINVERT:
        pixel = (pixel ^ pattern) & 0x00FFFFFF;
        return true;
    case DSTINVERT:
        pixel = ~pixel & 0x00FFFFFF;
        return true;
    case BLACKNESS:
        pixel = 0;
        return true;
    case WHITENESS:
        pixel = 0x00FFFFFF;
        return true;
    }
    return false;
}

bool SourcePixel(DWORD rop, uint32_t source, uint32_t& pixel)
{
    switch (rop) {
    case SRCCOPY:
        pixel = source;
        return true;
    case SRCPAINT:
        pixel |= source;
        return true;
    case SRCAND:
        pixel &= source;
        return true;
    case SRCINVERT:
        pixel ^= source;
        return true;
    }
    return false;
}

bool UsesSource(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT;
}

RECT Clip(RECT rect, const Surface& surface)
{
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, surface.width);
    rect.bottom = std::min<LONG>(rect.bottom, surface.height);
    return rect;
}

// The background and text colours are kept and answered alike: without the top byte, and
// CLR_INVALID for a handle that is no device context.
COLORREF ReplaceColor(HDC handle, COLORREF DeviceContext::*color, COLORREF value)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->*color;
    dc->*color = value & 0x00FFFFFF;
    return previous;
}

COLORREF ColorOf(HDC handle, COLORREF DeviceContext::*color)
{
    DeviceContext* dc = FindDc(handle);
    return dc ? dc->*color : CLR_INVALID;
}

}  // namespace

extern "C" {

COLORREF WINAPI SetBkColor(HDC handle, COLORREF color)
{
    return ReplaceColor(handle, &DeviceContext::backgroundColor, color);
}

COLORREF WINAPI GetBkColor(HDC handle)
{
    return ColorOf(handle, &DeviceContext::backgroundColor);
}

COLORREF WINAPI SetTextColor(HDC handle, COLORREF color)
{
    return ReplaceColor(handle, &DeviceContext::textColor, color);
}

COLORREF WINAPI GetTextColor(HDC handle)
{
    return ColorOf(handle, &DeviceContext::textColor);
}

int WINAPI SetBkMode(HDC handle, int mode)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    int previous = dc->backgroundMode;
    dc->backgroundMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC handle)
{
    DeviceContext* dc = FindDc(handle);
    return dc ? dc->backgroundMode : 0;
}

int WINAPI FillRect(HDC handle, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = FindDc(handle);
    COLORREF color;
    if (!dc || !rect || !BrushColor(brush, color))
        return 0;
    if (Surface* surface = dc->Target())
        surface->Fill(*rect, PixelFromColor(color));
    return 1;
}

BOOL WINAPI PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    uint32_t pattern = 0;
    bool hollow = dc->brush->hollow;
    if (!hollow)
        pattern = PixelFromColor(dc->brush->color);
    uint32_t probe = 0;
    if (!PatternPixel(rop, pattern, probe))
        return FALSE;
    if (hollow && (rop == PATCOPY || rop == PATINVERT))
        return TRUE;  // a hollow brush paints nothing
    Surface* surface = dc->Target();
    if (!surface)
        return TRUE;
    RECT area = Clip(NormalisedRect(x, y, width, height), *surface);
    for (int row = area.top; row < area.bottom; ++row)
        for (int column = area.left; column < area.right; ++column)
            PatternPixel(rop, pattern, surface->Row(row)[column]);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD rop)
{
    if (!UsesSource(rop))
        return PatBlt(destination, x, y, width, height, rop);
    DeviceContext* to = FindDc(destination);
    DeviceContext* from = FindDc(source);
    if (!to || !from || width < 0 || height < 0)
        return FALSE;
    Surface* target = to->Target();
    Surface* origin = from->Target();
    if (!target || !origin)
        return TRUE;
    // Copied through a buffer so that a transfer within one surface may overlap.
    std::vector<uint32_t> block(size_t(width) * size_t(height), 0);
    std::vector<bool> present(block.size(), false);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (origin->Contains(sourceX + column, sourceY + row)) {
                block[size_t(row) * width + column] = origin->Row(sourceY + row)[sourceX + column];
                present[size_t(row) * width + column] = true;
            }
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (present[size_t(row) * width + column] && target->Contains(x + column, y + row))
                SourcePixel(rop, block[size_t(row) * width + column], target->Row(y + row)[x + column]);
    return TRUE;
}

// No glyphs are drawn: ETO_OPAQUE fills the rectangle with the background colour.
BOOL WINAPI ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                        const INT* spacing)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    Surface* surface = dc->Target();
    if (surface && rect && (options & ETO_OPAQUE))
        surface->Fill(*rect, PixelFromColor(dc->backgroundColor));
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF color)
{
    DeviceContext* dc = FindDc(handle);
    Surface* surface = dc ? dc->Target() : nullptr;
    if (!surface || !surface->Contains(x, y))
        return CLR_INVALID;
    surface->Row(y)[x] = PixelFromColor(color);
    return color & 0x00FFFFFF;
}

COLORREF WINAPI GetPixel(HDC handle, int x, int y)
{
    DeviceContext* dc = FindDc(handle);
    Surface* surface = dc ? dc->Target() : nullptr;
    if (!surface || !surface->Contains(x, y))
        return CLR_INVALID;
    return ColorFromPixel(surface->Row(y)[x]);
}

BOOL HeadlessGetPixels(const void* windowOrBitmap, HeadlessPixels* pixels)
{
    if (!pixels)
        return FALSE;
    Surface* surface = nullptr;
    HWND windowHandle = reinterpret_cast<HWND>(const_cast<void*>(windowOrBitmap));
    if (Window* window = FindWindowQuietly(windowHandle))
        surface = &ClientSurface(*window);
    else if (Bitmap* bitmap = FindGdi<Bitmap>(const_cast<void*>(windowOrBitmap), GdiKind::Bitmap))
        surface = &bitmap->surface;
    if (!surface)
        return FALSE;
    pixels->width = surface->width;
    pixels->height = surface->height;
    pixels->stride = surface->width;
    pixels->pixels = surface->pixels.data();
    return TRUE;
}

}  // extern "C"
