// Messages, the default window procedure and window text.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "window_system.h"

using namespace headless;

namespace {

LRESULT CopyText(const std::string& text, WPARAM capacity, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || capacity == 0)
        return 0;
    size_t count = std::min<size_t>(text.size(), capacity - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

// The brushes and colours DefWindowProc answers WM_CTLCOLOR* with.
LRESULT DefaultControlColor(UINT message, HDC dc)
{
    int background = (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

}  // namespace

extern "C" {

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* object = FindWindowObject(window);
    if (!object || !object->procedure)
        return 0;
    return object->procedure(window, message, wParam, lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            object->text = create->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        object->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    case WM_GETTEXT:
        return CopyText(object->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(object->text.size());
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = object->windowClass->background;
        if (!brush)
            return 0;
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return DefaultControlColor(message, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    }
    return 0;
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text)
{
    if (!FindWindowObject(window))
        return FALSE;
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int WINAPI GetWindowTextA(HWND window, LPSTR text, int capacity)
{
    if (text && capacity > 0)
        text[0] = '\0';
    if (!FindWindowObject(window) || !text || capacity <= 0)
        return 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND window)
{
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

}  // extern "C"
