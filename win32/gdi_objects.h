// GDI objects of the headless layer: brushes, pens, fonts, bitmaps and device contexts.
#pragma once

#include <windows.h>

#include <string>

#include "surface.h"

namespace headless {

struct Window;

enum class GdiKind { Brush, Pen, Font, Bitmap, DeviceContext };

struct GdiObject {
    explicit GdiObject(GdiKind kind) : kind(kind) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;
    int selections = 0;  // device contexts this object is selected into
};

struct Brush : GdiObject {
    Brush() : GdiObject(GdiKind::Brush) {}
    COLORREF color = 0;
    bool hollow = false;
};

struct Pen : GdiObject {
    Pen() : GdiObject(GdiKind::Pen) {}
    COLORREF color = 0;
    bool hollow = false;
};

// Fonts are kept for what they were asked to be; the layer draws no text.
struct Font : GdiObject {
    Font() : GdiObject(GdiKind::Font) {}
    int height = 0;
    int weight = FW_NORMAL;
    std::string faceName;
};

struct Bitmap : GdiObject {
    Bitmap() : GdiObject(GdiKind::Bitmap) {}
    Surface surface;
};

struct DeviceContext : GdiObject {
    DeviceContext() : GdiObject(GdiKind::DeviceContext) {}
    bool memory = false;
    Window* window = nullptr;  // window DCs draw on the window's client surface
    Bitmap* bitmap = nullptr;  // memory DCs draw on their selected bitmap
    Brush* brush = nullptr;
    Pen* pen = nullptr;
    Font* font = nullptr;
    COLORREF backgroundColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    int backgroundMode = OPAQUE;

    // The surface drawing goes to, or null (a screen DC, or a window that is gone).
    Surface* Target();
};

// A live object behind a handle, or null; `kind` restricts the answer.
GdiObject* FindGdiObject(HGDIOBJ handle);
template <typename Object>
Object* FindGdi(HGDIOBJ handle, GdiKind kind)
{
    GdiObject* object = FindGdiObject(handle);
    return object && object->kind == kind ? static_cast<Object*>(object) : nullptr;
}
inline DeviceContext* FindDc(HDC dc)
{
    return FindGdi<DeviceContext>(dc, GdiKind::DeviceContext);
}

// Adds a new object to the registry and answers its handle.
HGDIOBJ AdoptGdiObject(GdiObject* object);

// A brush that DeleteObject leaves alone (the system colour brushes).
HBRUSH CreateStockBrush(COLORREF color);

// A device context on a window's client surface (GetDC, BeginPaint); null: the screen, on
// which drawing leaves nothing.
HDC CreateWindowDc(Window* window);

// The colour of a brush, including the system-colour form (HBRUSH)(COLOR_x + 1); false for a
// hollow brush or an invalid handle.
bool BrushColor(HBRUSH brush, COLORREF& color);

}  // namespace headless
