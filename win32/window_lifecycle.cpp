// Creating and destroying windows, the handle registry and the relations between windows.
#include <windows.h>

#include <algorithm>
#include <unordered_set>

#include "headless_script.h"
#include "window_system.h"

namespace headless {
namespace {

struct WindowRegistry {
    std::unordered_set<Window*> live;
    std::vector<Window*> topLevel;  // creation order
};

WindowRegistry& Registry()
{
    static WindowRegistry* registry = new WindowRegistry;
    return *registry;
}

std::vector<Window*>& SiblingsOf(Window& window)
{
    return window.IsChild() && window.parent ? window.parent->children : Registry().topLevel;
}

void Unlink(Window& window)
{
    auto& siblings = SiblingsOf(window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &window), siblings.end());
}

const int kDefaultWidth = 320;
const int kDefaultHeight = 240;

// Windows sends WM_DESTROY from the top down and WM_NCDESTROY from the bottom up.
void SendDestroy(Window& window)
{
    window.destroying = true;
    HWND handle = window.Handle();
    SendMessageA(handle, WM_DESTROY, 0, 0);
    std::vector<Window*> children = window.children;
    for (Window* child : children)
        if (FindWindowQuietly(child->Handle()))
            SendDestroy(*child);
}

void SendFinalDestroy(Window& window)
{
    std::vector<Window*> children = window.children;
    for (Window* child : children)
        if (FindWindowQuietly(child->Handle()))
            SendFinalDestroy(*child);
    SendMessageA(window.Handle(), WM_NCDESTROY, 0, 0);
    if (GetFocus() == window.Handle())
        SetFocus(nullptr);
    ForgetWindowSurface(window);
    Unlink(window);
    Registry().live.erase(&window);
    delete &window;
}

}  // namespace

Window* FindWindowQuietly(HWND window)
{
    Window* object = reinterpret_cast<Window*>(window);
    return Registry().live.count(object) ? object : nullptr;
}

Window* FindWindowObject(HWND window)
{
    Window* object = FindWindowQuietly(window);
    if (!object)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return object;
}

Surface& ClientSurface(Window& window)
{
    int width = std::max(0, window.ClientWidth());
    int height = std::max(0, window.ClientHeight());
    if (window.surface.width != width || window.surface.height != height)
        window.surface.Resize(width, height);
    return window.surface;
}

void NotifyParent(Window& window, WORD code)
{
    if (!window.parent)
        return;
    SendMessageA(window.parent->Handle(), WM_COMMAND, MAKEWPARAM(LOWORD(window.id), code),
                 reinterpret_cast<LPARAM>(window.Handle()));
}

}  // namespace headless

using namespace headless;

extern "C" {

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto windowClass = FindClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parentObject = parent ? FindWindowObject(parent) : nullptr;
    if ((parent && !parentObject) || ((style & WS_CHILD) && !parentObject)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }

    Window* window = new Window;
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->style = style;
    window->exStyle = exStyle;
    window->parent = parentObject;
    window->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    window->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
    window->instance = instance;
    window->extraBytes.assign(size_t(std::max(0, windowClass->windowExtra)), 0);
    window->invalid = true;
    window->erasePending = true;
    window->updateRect = RECT{0, 0, window->ClientWidth(), window->ClientHeight()};
    Registry().live.insert(window);
    SiblingsOf(*window).push_back(window);

    HWND handle = window->Handle();
    CREATESTRUCTA create{param,
                         instance,
                         menu,
                         parent,
                         height,
                         width,
                         y,
                         x,
                         static_cast<LONG>(style),
                         windowName,
                         IS_INTRESOURCE(className) ? nullptr : className,
                         exStyle};
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (!FindWindowQuietly(handle))
        return nullptr;
    SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(window->ClientWidth(), window->ClientHeight()));
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
    return FindWindowQuietly(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND window)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return FALSE;
    if (object->destroying)
        return TRUE;
    // Owned pop-ups go first, as on Windows.
    std::vector<Window*> owned;
    for (Window* other : Registry().topLevel)
        if (other->parent == object && !other->destroying)
            owned.push_back(other);
    for (Window* other : owned)
        if (FindWindowQuietly(other->Handle()))
            DestroyWindow(other->Handle());
    SendDestroy(*object);
    SendFinalDestroy(*object);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window)
{
    return FindWindowQuietly(window) != nullptr;
}

BOOL WINAPI IsChild(HWND parent, HWND window)
{
    Window* object = FindWindowQuietly(window);
    for (; object && object->IsChild(); object = object->parent)
        if (object->parent && object->parent->Handle() == parent)
            return TRUE;
    return FALSE;
}

HWND WINAPI GetParent(HWND window)
{
    Window* object = FindWindowObject(window);
    return object && object->parent ? object->parent->Handle() : nullptr;
}

HWND WINAPI GetWindow(HWND window, UINT relation)
{
    Window* object = FindWindowObject(window);
    if (!object)
        return nullptr;
    if (relation == GW_CHILD)
        return object->children.empty() ? nullptr : object->children.front()->Handle();
    if (relation == GW_OWNER)
        return !object->IsChild() && object->parent ? object->parent->Handle() : nullptr;
    auto& siblings = SiblingsOf(*object);
    auto at = std::find(siblings.begin(), siblings.end(), object);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front()->Handle();
    case GW_HWNDLAST:
        return siblings.back()->Handle();
    case GW_HWNDNEXT:
        return at + 1 != siblings.end() ? (*(at + 1))->Handle() : nullptr;
    case GW_HWNDPREV:
        return at != siblings.begin() ? (*(at - 1))->Handle() : nullptr;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HMENU WINAPI GetMenu(HWND window)
{
    return nullptr;
}

uint64_t HeadlessLiveWindows(void)
{
    return Registry().live.size();
}

}  // extern "C"
