// Window words, enable and visible state, geometry and focus.
#include <windows.h>

#include <cstring>

#include "window_system.h"

using namespace headless;

namespace {

HWND focusWindow = nullptr;
HWND captureWindow = nullptr;

bool ExtraWordFits(const Window& window, int index, size_t size)
{
    if (index >= 0 && size_t(index) + size <= window.extraBytes.size())
        return true;
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

template <typename Word>
Word ReadExtra(const Window& window, int index)
{
    Word value;
    std::memcpy(&value, window.extraBytes.data() + index, sizeof value);
    return value;
}

template <typename Word>
void WriteExtra(Window& window, int index, Word value)
{
    std::memcpy(window.extraBytes.data() + index, &value, sizeof value);
}

// The words at negative indexes; false for an index that names none.
bool ReadSystemWord(const Window& window, int index, LONG_PTR& value)
{
    switch (index) {
    case GWLP_WNDPROC:
        value = reinterpret_cast<LONG_PTR>(window.procedure);
        return true;
    case GWLP_HINSTANCE:
        value = reinterpret_cast<LONG_PTR>(window.instance);
        return true;
    case GWLP_HWNDPARENT:
        value = window.parent ? reinterpret_cast<LONG_PTR>(window.parent) : 0;
        return true;
    case GWLP_ID:
        value = window.id;
        return true;
    case GWL_STYLE:
        value = static_cast<LONG>(window.style);
        return true;
    case GWL_EXSTYLE:
        value = static_cast<LONG>(window.exStyle);
        return true;
    case GWLP_USERDATA:
        value = window.userData;
        return true;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

bool WriteSystemWord(Window& window, int index, LONG_PTR value)
{
    switch (index) {
    case GWLP_WNDPROC:
        window.procedure = reinterpret_cast<WNDPROC>(value);
        return true;
    case GWLP_HINSTANCE:
        window.instance = reinterpret_cast<HINSTANCE>(value);
        return true;
    case GWLP_ID:
        window.id = value;
        return true;
    case GWL_STYLE:
        window.style = static_cast<DWORD>(value);
        return true;
    case GWL_EXSTYLE:
        window.exStyle = static_cast<DWORD>(value);
        return true;
    case GWLP_USERDATA:
        window.userData = value;
        return true;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

// On 64-bit Windows the 32-bit calls refuse the words that hold pointers.
bool IsPointerWord(int index)
{
    return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT;
}

}  // namespace

extern "C" {

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return 0;
    if (index >= 0)
        return ExtraWordFits(*object, index, sizeof(LONG_PTR)) ? ReadExtra<LONG_PTR>(*object, index) : 0;
    LONG_PTR value = 0;
    return ReadSystemWord(*object, index, value) ? value : 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return 0;
    SetLastError(NO_ERROR);
    if (index >= 0) {
        if (!ExtraWordFits(*object, index, sizeof(LONG_PTR)))
            return 0;
        LONG_PTR previous = ReadExtra<LONG_PTR>(*object, index);
        WriteExtra(*object, index, value);
        return previous;
    }
    LONG_PTR previous = 0;
    if (!ReadSystemWord(*object, index, previous) || !WriteSystemWord(*object, index, value))
        return 0;
    return previous;
}

LONG WINAPI GetWindowLongA(HWND window, int index)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return 0;
    if (index >= 0)
        return ExtraWordFits(*object, index, sizeof(LONG)) ? ReadExtra<LONG>(*object, index) : 0;
    if (IsPointerWord(index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG WINAPI SetWindowLongA(HWND window, int index, LONG value)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return 0;
    SetLastError(NO_ERROR);
    if (index >= 0) {
        if (!ExtraWordFits(*object, index, sizeof(LONG)))
            return 0;
        LONG previous = ReadExtra<LONG>(*object, index);
        WriteExtra(*object, index, value);
        return previous;
    }
    if (IsPointerWord(index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return FALSE;
    BOOL wasDisabled = (object->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        object->style &= ~WS_DISABLED;
    } else {
        object->style |= WS_DISABLED;
        if (focusWindow == window)
            SetFocus(nullptr);
    }
    SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND window)
{
    Window* object = FindWindowObject(window);
    return object && !(object->style & WS_DISABLED);
}

BOOL WINAPI ShowWindow(HWND window, int command)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return FALSE;
    BOOL wasVisible = (object->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    if (show == wasVisible)
        return wasVisible;
    SendMessageA(window, WM_SHOWWINDOW, show, 0);
    if (!FindWindowQuietly(window))
        return wasVisible;
    if (show) {
        object->style |= WS_VISIBLE;
        InvalidateRect(window, nullptr, TRUE);
    } else {
        object->style &= ~WS_VISIBLE;
    }
    return wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND window)
{
    Window* object = FindWindowObject(window);
    for (; object; object = object->IsChild() ? object->parent : nullptr)
        if (!(object->style & WS_VISIBLE))
            return FALSE;
    return window != nullptr && FindWindowQuietly(window) != nullptr;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return FALSE;
    object->rect = RECT{x, y, x + (width > 0 ? width : 0), y + (height > 0 ? height : 0)};
    SendMessageA(window, WM_MOVE, 0, MAKELPARAM(x, y));
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(object->ClientWidth(), object->ClientHeight()));
    if (repaint)
        InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

// There is no non-client area: the client area is the whole window.
BOOL WINAPI GetClientRect(HWND window, LPRECT rect)
{
    Window* object = FindWindowObject(window);
    if (!object || !rect)
        return FALSE;
    *rect = RECT{0, 0, object->ClientWidth(), object->ClientHeight()};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect)
{
    Window* object = FindWindowObject(window);
    if (!object || !rect)
        return FALSE;
    *rect = object->rect;
    for (Window* parent = object->IsChild() ? object->parent : nullptr; parent;
         parent = parent->IsChild() ? parent->parent : nullptr)
        OffsetRect(rect, parent->rect.left, parent->rect.top);
    return TRUE;
}

HWND WINAPI SetFocus(HWND window)
{
    if (window && !FindWindowObject(window))
        return nullptr;
    HWND previous = focusWindow;
    if (previous == window)
        return previous;
    focusWindow = window;
    if (previous && FindWindowQuietly(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window && focusWindow == window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND WINAPI GetFocus(void)
{
    return FindWindowQuietly(focusWindow) ? focusWindow : nullptr;
}

// Without an event loop the capture is only a mark that a control's mouse handling reads back.
HWND WINAPI SetCapture(HWND window)
{
    HWND previous = GetCapture();
    captureWindow = window && FindWindowObject(window) ? window : nullptr;
    return previous;
}

BOOL WINAPI ReleaseCapture(void)
{
    captureWindow = nullptr;
    return TRUE;
}

HWND WINAPI GetCapture(void)
{
    return FindWindowQuietly(captureWindow) ? captureWindow : nullptr;
}

}  // extern "C"
