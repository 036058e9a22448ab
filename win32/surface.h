// A 32-bit pixel surface: what a window's client area or a bitmap holds.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace headless {

// Pixels are 0x00RRGGBB, rows top-down.
inline uint32_t PixelFromColor(COLORREF color)
{
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

inline COLORREF ColorFromPixel(uint32_t pixel)
{
    return RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    void resize(int newWidth, int newHeight)
    {
        width = newWidth > 0 ? newWidth : 0;
        height = newHeight > 0 ? newHeight : 0;
        pixels.assign(size_t(width) * size_t(height), 0);
    }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t* row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* row(int y) const { return pixels.data() + size_t(y) * size_t(width); }

    // Fills the part of `rect` that lies on the surface.
    void fill(RECT rect, uint32_t pixel);
};

// The rectangle (x, y, width, height) with negative extents reaching left of x or above y.
RECT NormalisedRect(int x, int y, int width, int height);

}  // namespace headless
