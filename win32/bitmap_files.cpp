// Device-independent bitmaps as .bmp files: decoding into 32-bit surfaces, and LoadImageA.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "gdi_objects.h"
#include "module_resources.h"

using namespace headless;

namespace {

const size_t kFileHeaderSize = 14;
const size_t kInfoHeaderSize = 40;

uint32_t Read32(const unsigned char* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (uint32_t(at[3]) << 24);
}
uint16_t Read16(const unsigned char* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

struct DibLayout {
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top-down
    uint16_t bitsPerPixel = 0;
    uint32_t paletteSize = 0;
    const unsigned char* palette = nullptr;
    const unsigned char* bits = nullptr;
};

// Reads the headers of a packed DIB at `info`; `bits`, when given, overrides where pixels start.
bool ReadLayout(const unsigned char* info, size_t size, const unsigned char* bits, DibLayout& layout)
{
    if (size < kInfoHeaderSize)
        return false;
    uint32_t headerSize = Read32(info);
    uint32_t compression = Read32(info + 16);
    if (headerSize < kInfoHeaderSize || headerSize > size || compression != 0)
        return false;
    layout.width = static_cast<int32_t>(Read32(info + 4));
    layout.height = static_cast<int32_t>(Read32(info + 8));
    layout.bitsPerPixel = Read16(info + 14);
    uint32_t used = Read32(info + 32);
    if (layout.bitsPerPixel <= 8)
        layout.paletteSize = used ? used : (1u << layout.bitsPerPixel);
    layout.palette = info + headerSize;
    layout.bits = bits ? bits : layout.palette + layout.paletteSize * 4;
    bool knownDepth = layout.bitsPerPixel == 1 || layout.bitsPerPixel == 4 || layout.bitsPerPixel == 8 ||
                      layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32;
    return knownDepth && layout.width > 0 && layout.height != 0 && layout.paletteSize <= 256;
}

size_t RowBytes(const DibLayout& layout)
{
    return ((size_t(layout.width) * layout.bitsPerPixel + 31) / 32) * 4;
}

uint32_t PaletteColor(const DibLayout& layout, uint32_t index)
{
    if (index >= layout.paletteSize)
        return 0;
    const unsigned char* entry = layout.palette + index * 4;  // blue, green, red, reserved
    return (uint32_t(entry[2]) << 16) | (uint32_t(entry[1]) << 8) | entry[0];
}

uint32_t PixelAt(const DibLayout& layout, const unsigned char* row, int x)
{
    switch (layout.bitsPerPixel) {
    case 1:
        return PaletteColor(layout, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        return PaletteColor(layout, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    case 8:
        return PaletteColor(layout, row[x]);
    case 24:
        return (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
    default:
        return (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 1]) << 8) | row[4 * x];
    }
}

HBITMAP BitmapFromLayout(const DibLayout& layout, const unsigned char* end)
{
    int height = layout.height < 0 ? -layout.height : layout.height;
    size_t rowBytes = RowBytes(layout);
    if (layout.bits + rowBytes * size_t(height) > end)
        return nullptr;
    auto* bitmap = new Bitmap;
    bitmap->surface.Resize(layout.width, height);
    for (int y = 0; y < height; ++y) {
        int storedRow = layout.height < 0 ? y : height - 1 - y;
        const unsigned char* row = layout.bits + rowBytes * size_t(storedRow);
        for (int x = 0; x < layout.width; ++x)
            bitmap->surface.Row(y)[x] = PixelAt(layout, row, x);
    }
    return static_cast<HBITMAP>(AdoptGdiObject(bitmap));
}

// Nearest-neighbour scaling, for LoadImageA with a size of its own.
HBITMAP Scaled(HBITMAP original, int width, int height)
{
    Bitmap* source = FindGdi<Bitmap>(original, GdiKind::Bitmap);
    if (!source || width <= 0 || height <= 0 || (width == source->surface.width && height == source->surface.height))
        return original;
    auto* bitmap = new Bitmap;
    bitmap->surface.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->surface.Row(y)[x] =
                source->surface.Row(y * source->surface.height / height)[x * source->surface.width / width];
    DeleteObject(original);
    return static_cast<HBITMAP>(AdoptGdiObject(bitmap));
}

HBITMAP LoadBitmapFile(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return DecodeBitmap(bytes.data(), bytes.size());
}

}  // namespace

namespace headless {

HBITMAP DecodeBitmap(const unsigned char* bytes, size_t size)
{
    if (!bytes)
        return nullptr;
    const unsigned char* end = bytes + size;
    DibLayout layout;
    bool isFile = size >= kFileHeaderSize && bytes[0] == 'B' && bytes[1] == 'M';
    if (isFile) {
        uint32_t bitsOffset = Read32(bytes + 10);
        if (bitsOffset >= size ||
            !ReadLayout(bytes + kFileHeaderSize, size - kFileHeaderSize, bytes + bitsOffset, layout))
            return nullptr;
    } else if (!ReadLayout(bytes, size, nullptr, layout)) {
        return nullptr;
    }
    return BitmapFromLayout(layout, end);
}

}  // namespace headless

extern "C" {

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    if (type != IMAGE_BITMAP) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    HBITMAP bitmap = (flags & LR_LOADFROMFILE) ? LoadBitmapFile(name) : LoadBitmapA(instance, name);
    return bitmap ? Scaled(bitmap, width, height) : nullptr;
}

}  // extern "C"
