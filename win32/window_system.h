// The in-memory window system: classes, windows and the registry that validates handles.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "surface.h"

namespace headless {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
    bool builtIn = false;
};

// What a class keeps per window beyond the Win32 words (a combo box's items, a dialog's font).
struct ClassData {
    virtual ~ClassData() = default;
};

struct Window {
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr;       // the parent of a child window, the owner of a pop-up
    std::vector<Window*> children;  // creation order, which is the tab order of a dialog
    RECT rect{};                    // in the parent's client coordinates (screen coordinates for top-level windows)
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<unsigned char> extraBytes;

    bool invalid = false;
    bool erasePending = false;
    RECT updateRect{};
    Surface surface;

    std::unique_ptr<ClassData> classData;
    bool destroying = false;

    HWND Handle() { return reinterpret_cast<HWND>(this); }
    bool IsChild() const { return (style & WS_CHILD) != 0; }
    int ClientWidth() const { return rect.right - rect.left; }
    int ClientHeight() const { return rect.bottom - rect.top; }
};

// The window behind a handle, or null (with ERROR_INVALID_WINDOW_HANDLE) for a dead one.
Window* FindWindowObject(HWND window);
Window* FindWindowQuietly(HWND window);

std::shared_ptr<WindowClass> FindClass(LPCSTR className);
void RegisterBuiltInClass(const char* name, WNDPROC procedure, int windowExtra, HBRUSH background);

// Makes the surface match the client size; kept when the size already matches.
Surface& ClientSurface(Window& window);

// Sends `code` in a WM_COMMAND notification from control `window` to its parent.
void NotifyParent(Window& window, WORD code);

// Called when a window dies so that device contexts on its surface stop drawing there.
void ForgetWindowSurface(Window& window);

// Built-in class procedures.
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);

// Registers the standard control classes and the dialog class once.
void EnsureBuiltInClasses();

}  // namespace headless
