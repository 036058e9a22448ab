// Invalid regions and painting. There is no event loop: UpdateWindow (or the scripting call
// HeadlessUpdateWindowTree) delivers WM_PAINT where a window was invalidated.
#include <windows.h>

#include "gdi_objects.h"
#include "headless_script.h"
#include "window_system.h"

using namespace headless;

namespace {

RECT ClientRect(const Window& window)
{
    return RECT{0, 0, window.ClientWidth(), window.ClientHeight()};
}

void Validate(Window& window)
{
    window.invalid = false;
    window.erasePending = false;
    window.updateRect = RECT{};
}

// Sends WM_ERASEBKGND when the update was marked for erasing; true when the window erased.
bool Erase(Window& window, HDC dc)
{
    if (!window.erasePending)
        return true;
    window.erasePending = false;
    return SendMessageA(window.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
}

}  // namespace

extern "C" {

BOOL WINAPI InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    if (!handle)
        return TRUE;  // the whole screen: nothing of ours to mark
    Window* window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    RECT client = ClientRect(*window);
    RECT area;
    IntersectRect(&area, rect ? rect : &client, &client);
    if (IsRectEmpty(&area))
        return TRUE;
    if (window->invalid)
        UnionRect(&window->updateRect, &window->updateRect, &area);
    else
        window->updateRect = area;
    window->invalid = true;
    window->erasePending = window->erasePending || erase;
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND handle, const RECT* rect)
{
    Window* window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    // The update area is kept as one rectangle: validating part of it leaves all of it.
    RECT covered;
    if (!rect || (IntersectRect(&covered, rect, &window->updateRect) && EqualRect(&covered, &window->updateRect)))
        Validate(*window);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND handle, LPRECT rect, BOOL erase)
{
    Window* window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    if (rect)
        *rect = window->invalid ? window->updateRect : RECT{};
    if (window->invalid && erase) {
        HDC dc = GetDC(handle);
        Erase(*window, dc);
        ReleaseDC(handle, dc);
    }
    return window->invalid;
}

BOOL WINAPI UpdateWindow(HWND handle)
{
    Window* window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    if (window->invalid)
        SendMessageA(handle, WM_PAINT, 0, 0);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND handle, LPPAINTSTRUCT paint)
{
    Window* window = FindWindowObject(handle);
    if (!window || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    HDC dc = CreateWindowDc(window);
    paint->hdc = dc;
    paint->rcPaint = window->invalid ? window->updateRect : RECT{};
    paint->fErase = Erase(*window, dc) ? FALSE : TRUE;
    Validate(*window);
    return dc;
}

BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    DeleteDC(paint->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND handle)
{
    if (!handle) {
        // The screen: a DC that accepts drawing and keeps none of it.
        return CreateWindowDc(nullptr);
    }
    Window* window = FindWindowObject(handle);
    return window ? CreateWindowDc(window) : nullptr;
}

int WINAPI ReleaseDC(HWND handle, HDC dc)
{
    return DeleteDC(dc) ? 1 : 0;
}

void HeadlessUpdateWindowTree(HWND handle)
{
    if (!UpdateWindow(handle))
        return;
    for (HWND child = GetWindow(handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        HeadlessUpdateWindowTree(child);
}

}  // extern "C"
