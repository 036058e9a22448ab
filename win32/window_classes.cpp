// Window classes: RegisterClassA and friends, looked up by name without regard to case.
#include <windows.h>

#include <strings.h>

#include <list>
#include <string>

#include "window_system.h"

namespace headless {
namespace {

struct ClassRegistry {
    std::list<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;  // registered classes get atoms from the string-atom range
};

ClassRegistry& Classes()
{
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

// "#32770" and MAKEINTATOM(0x8002) both name the dialog class.
std::string ClassNameOf(LPCSTR className)
{
    if (IS_INTRESOURCE(className))
        return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(className)));
    return className;
}

std::shared_ptr<WindowClass> Lookup(const std::string& name)
{
    for (auto& windowClass : Classes().classes)
        if (strcasecmp(windowClass->name.c_str(), name.c_str()) == 0)
            return windowClass;
    return nullptr;
}

ATOM Register(const WindowClass& description)
{
    EnsureBuiltInClasses();
    if (Lookup(description.name)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto windowClass = std::make_shared<WindowClass>(description);
    windowClass->atom = Classes().nextAtom++;
    Classes().classes.push_back(windowClass);
    return windowClass->atom;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR className)
{
    EnsureBuiltInClasses();
    if (!className)
        return nullptr;
    return Lookup(ClassNameOf(className));
}

void RegisterBuiltInClass(const char* name, WNDPROC procedure, int windowExtra, HBRUSH background)
{
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = name;
    windowClass->procedure = procedure;
    windowClass->windowExtra = windowExtra;
    windowClass->background = background;
    windowClass->style = CS_GLOBALCLASS;
    windowClass->builtIn = true;
    windowClass->atom = Classes().nextAtom++;
    Classes().classes.push_back(windowClass);
}

}  // namespace headless

using namespace headless;

extern "C" {

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowClass description;
    description.name = ClassNameOf(windowClass->lpszClassName);
    description.style = windowClass->style;
    description.procedure = windowClass->lpfnWndProc;
    description.classExtra = windowClass->cbClsExtra;
    description.windowExtra = windowClass->cbWndExtra;
    description.instance = windowClass->hInstance;
    description.background = windowClass->hbrBackground;
    return Register(description);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSA plain{windowClass->style,        windowClass->lpfnWndProc,   windowClass->cbClsExtra,
                    windowClass->cbWndExtra,   windowClass->hInstance,     windowClass->hIcon,
                    windowClass->hCursor,      windowClass->hbrBackground, windowClass->lpszMenuName,
                    windowClass->lpszClassName};
    return RegisterClassA(&plain);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    auto windowClass = FindClass(className);
    if (!windowClass || windowClass->builtIn) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows of the class keep their reference; the name becomes free at once.
    Classes().classes.remove(windowClass);
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA windowClass)
{
    auto found = FindClass(className);
    if (!found || !windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    windowClass->style = found->style;
    windowClass->lpfnWndProc = found->procedure;
    windowClass->cbClsExtra = found->classExtra;
    windowClass->cbWndExtra = found->windowExtra;
    windowClass->hInstance = found->instance;
    windowClass->hIcon = nullptr;
    windowClass->hCursor = nullptr;
    windowClass->hbrBackground = found->background;
    windowClass->lpszMenuName = nullptr;
    windowClass->lpszClassName = className;
    return TRUE;
}

int WINAPI GetClassNameA(HWND window, LPSTR className, int capacity)
{
    Window* object = FindWindowObject(window);
    if (!object || !className || capacity <= 0)
        return 0;
    lstrcpynA(className, object->windowClass->name.c_str(), capacity);
    return lstrlenA(className);
}

}  // extern "C"
