#include "centred_message_box.h"

namespace {

// One box at a time per thread: a box's own message loop may show another, which nests.
struct Centring {
    HHOOK hook = nullptr;
    HWND around = nullptr;
};
Centring gCentring;

void CentreOn(HWND box, HWND around)
{
    RECT boxRect, aroundRect;
    if (!GetWindowRect(box, &boxRect) || !GetWindowRect(around, &aroundRect))
        return;
    const int width = boxRect.right - boxRect.left, height = boxRect.bottom - boxRect.top;
    int x = aroundRect.left + (aroundRect.right - aroundRect.left - width) / 2;
    int y = aroundRect.top + (aroundRect.bottom - aroundRect.top - height) / 2;
    // Whole on the screen the owner is on.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(around, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        x = x + width > work.right ? work.right - width : x;
        y = y + height > work.bottom ? work.bottom - height : y;
        x = x < work.left ? work.left : x;
        y = y < work.top ? work.top : y;
    }
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box is placed when it is first activated, after the system has laid it out.
LRESULT CALLBACK CentreWhenActivated(int code, WPARAM wParam, LPARAM lParam)
{
    HHOOK hook = gCentring.hook;
    if (code == HCBT_ACTIVATE && hook) {
        CentreOn(reinterpret_cast<HWND>(wParam), gCentring.around);
        UnhookWindowsHookEx(hook);
        gCentring.hook = nullptr;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

int CentredMessageBox(HWND owner, const char* text, const char* title, UINT flags)
{
    HWND around = owner ? GetAncestor(owner, GA_ROOT) : GetActiveWindow();
    const Centring outer = gCentring;
    gCentring = Centring{};
    if (around && IsWindowVisible(around)) {
        gCentring.around = around;
        gCentring.hook = SetWindowsHookExA(WH_CBT, CentreWhenActivated, nullptr, GetCurrentThreadId());
    }
    const int answer = MessageBoxA(owner, text, title, flags);
    if (gCentring.hook)
        UnhookWindowsHookEx(gCentring.hook);
    gCentring = outer;
    return answer;
}
