#include "modal_window.h"

#include "ui_module.h"

namespace {

HWND TopLevelOf(HWND window)
{
    return window ? GetAncestor(window, GA_ROOT) : nullptr;
}

bool DispatchOne(HWND window, MSG* message)
{
    if (message->message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message->wParam));
        return false;
    }
    if (!window || !IsDialogMessageA(window, message)) {
        TranslateMessage(message);
        DispatchMessageA(message);
    }
    return true;
}

void CentreOn(HWND window, HWND owner)
{
    RECT box, around;
    GetWindowRect(window, &box);
    if (!owner || !GetWindowRect(owner, &around))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    int x = around.left + (around.right - around.left - width) / 2;
    int y = around.top + (around.bottom - around.top - height) / 2;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void RunModalWindow(HWND window, HWND owner, const bool* done)
{
    HWND ownerTop = TopLevelOf(owner);
    const bool disabledOwner = ownerTop && IsWindowEnabled(ownerTop);
    if (disabledOwner)
        EnableWindow(ownerTop, FALSE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    MSG message;
    while (!*done) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1 || !DispatchOne(window, &message))
            break;
    }
    // The owner is enabled before the caller destroys the window, so that activation returns
    // to it. (Hiding the window first would only wait for a window manager to withdraw it.)
    if (disabledOwner)
        EnableWindow(ownerTop, TRUE);
    if (ownerTop)
        SetActiveWindow(ownerTop);
}

void PumpWaitingMessages(HWND window)
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        if (!DispatchOne(window, &message))
            break;
}

HWND AddChildControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int width,
                     int height, int id, HFONT font)
{
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), UiModule(), nullptr);
    if (control && font)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

int ScreenScaled(int pixelsAt96)
{
    static int dotsPerInch = 0;
    if (!dotsPerInch) {
        HDC screen = GetDC(nullptr);
        dotsPerInch = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        ReleaseDC(nullptr, screen);
    }
    return MulDiv(pixelsAt96, dotsPerInch > 0 ? dotsPerInch : 96, 96);
}

HFONT LibraryWindowFont()
{
    static HFONT font = nullptr;
    if (!font) {
        NONCLIENTMETRICSA metrics = {};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font = CreateFontIndirectA(&metrics.lfMessageFont);
        if (!font)
            font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    return font;
}

HWND CreateLibraryWindow(const char* className, WNDPROC procedure, const char* title, HWND owner, int width, int height,
                         void* state)
{
    WNDCLASSA windowClass = {};
    if (!GetClassInfoA(UiModule(), className, &windowClass)) {
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = UiModule();
        windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = className;
        if (!RegisterClassA(&windowClass))
            return nullptr;
    }
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT box = {0, 0, width, height};
    AdjustWindowRectEx(&box, style, FALSE, exStyle);
    HWND window = CreateWindowExA(exStyle, className, title ? title : "", style, 0, 0, box.right - box.left,
                                  box.bottom - box.top, TopLevelOf(owner), nullptr, UiModule(), state);
    if (!window)
        return nullptr;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    CentreOn(window, TopLevelOf(owner));
    return window;
}

void SizeLibraryWindow(HWND window, int width, int height)
{
    RECT box = {0, 0, width, height};
    AdjustWindowRectEx(&box, GetWindowLongA(window, GWL_STYLE), FALSE, GetWindowLongA(window, GWL_EXSTYLE));
    SetWindowPos(window, nullptr, 0, 0, box.right - box.left, box.bottom - box.top, SWP_NOMOVE | SWP_NOZORDER);
    CentreOn(window, GetWindow(window, GW_OWNER));
}

void* LibraryWindowState(HWND window)
{
    return reinterpret_cast<void*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}
