// The GDI object registry: creation, selection and deletion of objects and device contexts.
#include "gdi_objects.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "headless_script.h"
#include "request_plan.h"
#include "window_system.h"

namespace headless {
namespace {

struct GdiRegistry {
    std::unordered_set<GdiObject*> live;
    RequestPlan plan;
    GdiObject* stock[DEFAULT_GUI_FONT + 1] = {};
    Bitmap* defaultBitmap = nullptr;  // the 1 x 1 bitmap a new memory DC holds
};

GdiRegistry& Registry()
{
    static GdiRegistry* registry = new GdiRegistry;
    return *registry;
}

GdiObject* MakeStock(GdiObject* object)
{
    object->stock = true;
    Registry().live.insert(object);
    return object;
}

Brush* StockBrush(COLORREF color, bool hollow)
{
    auto* brush = new Brush;
    brush->color = color;
    brush->hollow = hollow;
    return static_cast<Brush*>(MakeStock(brush));
}

Pen* StockPen(COLORREF color, bool hollow)
{
    auto* pen = new Pen;
    pen->color = color;
    pen->hollow = hollow;
    return static_cast<Pen*>(MakeStock(pen));
}

Font* StockFont(const char* face, int height)
{
    auto* font = new Font;
    font->faceName = face;
    font->height = height;
    return static_cast<Font*>(MakeStock(font));
}

void EnsureStockObjects()
{
    GdiRegistry& registry = Registry();
    if (registry.defaultBitmap)
        return;
    registry.stock[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), false);
    registry.stock[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), false);
    registry.stock[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), false);
    registry.stock[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), false);
    registry.stock[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), false);
    registry.stock[NULL_BRUSH] = StockBrush(0, true);
    registry.stock[WHITE_PEN] = StockPen(RGB(255, 255, 255), false);
    registry.stock[BLACK_PEN] = StockPen(RGB(0, 0, 0), false);
    registry.stock[NULL_PEN] = StockPen(0, true);
    registry.stock[OEM_FIXED_FONT] = StockFont("Terminal", 12);
    registry.stock[ANSI_FIXED_FONT] = StockFont("Courier", 13);
    registry.stock[ANSI_VAR_FONT] = StockFont("MS Sans Serif", 13);
    registry.stock[SYSTEM_FONT] = StockFont("System", 16);
    registry.stock[DEVICE_DEFAULT_FONT] = StockFont("System", 16);
    registry.stock[SYSTEM_FIXED_FONT] = StockFont("Fixedsys", 15);
    registry.stock[DEFAULT_GUI_FONT] = StockFont("MS Shell Dlg", -11);
    auto* bitmap = new Bitmap;
    bitmap->surface.Resize(1, 1);
    registry.defaultBitmap = static_cast<Bitmap*>(MakeStock(bitmap));
}

DeviceContext* NewDc()
{
    EnsureStockObjects();
    auto* dc = new DeviceContext;
    dc->brush = static_cast<Brush*>(Registry().stock[WHITE_BRUSH]);
    dc->pen = static_cast<Pen*>(Registry().stock[BLACK_PEN]);
    dc->font = static_cast<Font*>(Registry().stock[SYSTEM_FONT]);
    dc->brush->selections++;
    dc->pen->selections++;
    dc->font->selections++;
    return dc;
}

template <typename Object>
void Swap(Object*& slot, Object* object)
{
    slot->selections--;
    slot = object;
    slot->selections++;
}

void DestroyObject(GdiObject* object)
{
    Registry().live.erase(object);
    delete object;
}

}  // namespace

Surface* DeviceContext::Target()
{
    if (memory)
        return bitmap ? &bitmap->surface : nullptr;
    return window ? &ClientSurface(*window) : nullptr;
}

GdiObject* FindGdiObject(HGDIOBJ handle)
{
    EnsureStockObjects();
    auto* object = static_cast<GdiObject*>(handle);
    return Registry().live.count(object) ? object : nullptr;
}

HGDIOBJ AdoptGdiObject(GdiObject* object)
{
    Registry().live.insert(object);
    return object;
}

HBRUSH CreateStockBrush(COLORREF color)
{
    return static_cast<HBRUSH>(static_cast<HGDIOBJ>(static_cast<GdiObject*>(StockBrush(color, false))));
}

HDC CreateWindowDc(Window* window)
{
    DeviceContext* dc = NewDc();
    dc->window = window;
    return static_cast<HDC>(AdoptGdiObject(dc));
}

bool BrushColor(HBRUSH handle, COLORREF& color)
{
    intptr_t value = reinterpret_cast<intptr_t>(handle);
    if (value > 0 && value <= COLOR_MENUBAR + 1) {
        color = GetSysColor(static_cast<int>(value - 1));
        return true;
    }
    Brush* brush = FindGdi<Brush>(handle, GdiKind::Brush);
    if (!brush || brush->hollow)
        return false;
    color = brush->color;
    return true;
}

void ForgetWindowSurface(Window& window)
{
    for (GdiObject* object : Registry().live)
        if (object->kind == GdiKind::DeviceContext && static_cast<DeviceContext*>(object)->window == &window)
            static_cast<DeviceContext*>(object)->window = nullptr;
}

}  // namespace headless

using namespace headless;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC dc)
{
    if (dc && !FindDc(dc))
        return nullptr;
    if (Registry().plan.NextIsRefused())
        return nullptr;
    DeviceContext* memory = NewDc();
    memory->memory = true;
    memory->bitmap = Registry().defaultBitmap;
    memory->bitmap->selections++;
    return static_cast<HDC>(AdoptGdiObject(memory));
}

BOOL WINAPI DeleteDC(HDC handle)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    dc->brush->selections--;
    dc->pen->selections--;
    dc->font->selections--;
    if (dc->bitmap)
        dc->bitmap->selections--;
    DestroyObject(dc);
    return TRUE;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (!FindDc(dc) || width < 0 || height < 0)
        return nullptr;
    if (Registry().plan.NextIsRefused())
        return nullptr;
    auto* bitmap = new Bitmap;
    // Windows answers an empty request with a 1 x 1 bitmap.
    bitmap->surface.Resize(width && height ? width : 1, width && height ? height : 1);
    return static_cast<HBITMAP>(AdoptGdiObject(bitmap));
}

HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ objectHandle)
{
    DeviceContext* dc = FindDc(handle);
    GdiObject* object = FindGdiObject(objectHandle);
    if (!dc || !object)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->kind) {
    case GdiKind::Brush:
        previous = dc->brush;
        Swap(dc->brush, static_cast<Brush*>(object));
        break;
    case GdiKind::Pen:
        previous = dc->pen;
        Swap(dc->pen, static_cast<Pen*>(object));
        break;
    case GdiKind::Font:
        previous = dc->font;
        Swap(dc->font, static_cast<Font*>(object));
        break;
    case GdiKind::Bitmap:
        // Only memory DCs take bitmaps, and a bitmap lives in one DC at a time.
        if (!dc->memory || (object->selections > 0 && !object->stock && dc->bitmap != object))
            return nullptr;
        previous = dc->bitmap;
        Swap(dc->bitmap, static_cast<Bitmap*>(object));
        break;
    case GdiKind::DeviceContext:
        return nullptr;
    }
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = FindGdiObject(handle);
    if (!object || object->kind == GdiKind::DeviceContext)
        return FALSE;
    if (object->stock)
        return TRUE;
    // An object still selected into a DC stays; the call reports the mistake.
    if (object->selections > 0)
        return FALSE;
    DestroyObject(object);
    return TRUE;
}

HGDIOBJ WINAPI GetStockObject(int index)
{
    EnsureStockObjects();
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    return Registry().stock[index];
}

DWORD WINAPI GetObjectType(HGDIOBJ handle)
{
    GdiObject* object = FindGdiObject(handle);
    if (!object)
        return 0;
    switch (object->kind) {
    case GdiKind::Brush:
        return OBJ_BRUSH;
    case GdiKind::Pen:
        return OBJ_PEN;
    case GdiKind::Font:
        return OBJ_FONT;
    case GdiKind::Bitmap:
        return OBJ_BITMAP;
    case GdiKind::DeviceContext:
        return static_cast<DeviceContext*>(object)->memory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

int WINAPI GetObjectA(HGDIOBJ handle, int size, LPVOID buffer)
{
    Bitmap* bitmap = FindGdi<Bitmap>(handle, GdiKind::Bitmap);
    if (!bitmap)
        return 0;
    if (!buffer)
        return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP description{};
    description.bmWidth = bitmap->surface.width;
    description.bmHeight = bitmap->surface.height;
    description.bmWidthBytes = bitmap->surface.width * 4;
    description.bmPlanes = 1;
    description.bmBitsPixel = 32;
    std::memcpy(buffer, &description, sizeof description);
    return sizeof(BITMAP);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    auto* brush = new Brush;
    brush->color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(AdoptGdiObject(brush));
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    auto* font = new Font;
    font->height = height;
    font->weight = weight;
    font->faceName = faceName ? faceName : "";
    return static_cast<HFONT>(AdoptGdiObject(font));
}

void HeadlessGdiFailRequest(uint64_t k)
{
    Registry().plan.FailAt(k);
}

uint64_t HeadlessGdiRequests(void)
{
    return Registry().plan.Requests();
}

uint64_t HeadlessGdiLiveObjects(void)
{
    EnsureStockObjects();
    return static_cast<uint64_t>(std::count_if(Registry().live.begin(), Registry().live.end(),
                                               [](const GdiObject* object) { return !object->stock; }));
}

}  // extern "C"
