#include "progress_window.h"

#include <stdlib.h>
#include <string.h>

#include <string>

#include "modal_window.h"

namespace {

const char kProgressClass[] = "OdProgressWindow";
constexpr int kWidth = 340;
constexpr int kHeight = 100;
constexpr RECT kBar = {10, 34, kWidth - 10, 54};
// Messages are looked at this often during a phase: often enough to feel immediate, seldom
// enough to cost the process nothing.
constexpr DWORD kPumpIntervalMs = 30;
// The longest a held phase waits for Cancel (see HoldPercentFor).
constexpr DWORD kHoldBoundMs = 30000;

struct ProgressWindowState {
    HWND label = nullptr;
    HWND disabledOwner = nullptr;
    int32_t percent = 0;
    bool cancelRequested = false;
    DWORD lastPump = 0;
    int32_t holdAtPercent = -1;  // -1: the phase runs freely
    bool cancellable = true;
    bool holdReleased = false;  // Escape in a window without Cancel
};

ProgressWindowState* StateOf(HWND window)
{
    return static_cast<ProgressWindowState*>(LibraryWindowState(window));
}

void PaintBar(HDC dc, int32_t percent)
{
    RECT frame = kBar;
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&frame, -1, -1);
    RECT done = frame;
    done.right = frame.left + (frame.right - frame.left) * percent / 100;
    RECT rest = frame;
    rest.left = done.right;
    FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    FillRect(dc, &rest, GetSysColorBrush(COLOR_WINDOW));
}

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ProgressWindowState* state = StateOf(window);
    switch (message) {
    case WM_COMMAND:
        // Escape in a window without Cancel stops nothing; it only ends a test's hold.
        if (state && LOWORD(wParam) == IDCANCEL)
            (state->cancellable ? state->cancelRequested : state->holdReleased) = true;
        return 0;
    case WM_CLOSE:
        if (state && state->cancellable)
            state->cancelRequested = true;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (state)
            PaintBar(dc, state->percent);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A test holds the work at a known point instead of racing it: ODL_PROGRESS_HOLD="TITLE@PERCENT"
// makes the phase titled TITLE wait at its first update at PERCENT or beyond, working the window,
// until Cancel is pressed (Escape, in a window without Cancel) or kHoldBoundMs pass. The percent
// for `title`, or -1.
int32_t HoldPercentFor(const char* title)
{
    const char* hold = getenv("ODL_PROGRESS_HOLD");
    const char* at = hold ? strrchr(hold, '@') : nullptr;
    if (!at || std::string(hold, at) != title)
        return -1;
    return static_cast<int32_t>(strtol(at + 1, nullptr, 10));
}

void HoldUntilCancelled(HWND window, ProgressWindowState* state)
{
    const DWORD start = GetTickCount();
    state->holdReleased = false;
    while (!state->cancelRequested && !state->holdReleased) {
        const DWORD waited = GetTickCount() - start;
        if (waited >= kHoldBoundMs)
            break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kHoldBoundMs - waited, QS_ALLINPUT);
        PumpWaitingMessages(window);
    }
}

}  // namespace

HWND CreateProgressWindow(HWND owner)
{
    auto* state = new ProgressWindowState;
    HWND over = owner ? GetAncestor(owner, GA_ROOT) : GetActiveWindow();
    HWND window = CreateLibraryWindow(kProgressClass, ProgressWindowProc, "", over, kWidth, kHeight, state);
    if (!window) {
        delete state;
        return nullptr;
    }
    HFONT font = LibraryWindowFont();
    state->label = AddChildControl(window, "STATIC", "", SS_LEFT, 10, 10, kWidth - 20, 18, -1, font);
    AddChildControl(window, "BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, (kWidth - 84) / 2, 64, 84, 26, IDCANCEL,
                    font);
    if (over && IsWindowEnabled(over)) {
        EnableWindow(over, FALSE);
        state->disabledOwner = over;
    }
    return window;
}

void DestroyProgressWindow(HWND window)
{
    ProgressWindowState* state = StateOf(window);
    if (state && state->disabledOwner)
        EnableWindow(state->disabledOwner, TRUE);
    HWND owner = state ? state->disabledOwner : nullptr;
    DestroyWindow(window);
    delete state;
    if (owner)
        SetActiveWindow(owner);
}

void RemoveProgressCancel(HWND window)
{
    ProgressWindowState* state = StateOf(window);
    state->cancellable = false;
    ShowWindow(GetDlgItem(window, IDCANCEL), SW_HIDE);
    EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

void ShowProgressPhase(HWND window, const char* title)
{
    ProgressWindowState* state = StateOf(window);
    if (title) {
        SetWindowTextA(window, title);
        SetWindowTextA(state->label, title);
        state->holdAtPercent = HoldPercentFor(title);
    }
    state->percent = 0;
    if (!IsWindowVisible(window))
        ShowWindow(window, SW_SHOW);
    InvalidateRect(window, &kBar, FALSE);
    UpdateWindow(window);
    PumpWaitingMessages(window);
    state->lastPump = GetTickCount();
}

void ShowProgressPercent(HWND window, int32_t percent)
{
    ProgressWindowState* state = StateOf(window);
    if (percent == state->percent)
        return;
    state->percent = percent;
    InvalidateRect(window, &kBar, FALSE);
}

bool TakeProgressCancel(HWND window)
{
    ProgressWindowState* state = StateOf(window);
    if (state->holdAtPercent >= 0 && state->percent >= state->holdAtPercent) {
        state->holdAtPercent = -1;
        UpdateWindow(window);
        HoldUntilCancelled(window, state);
    }
    const DWORD now = GetTickCount();
    if (now - state->lastPump >= kPumpIntervalMs) {
        state->lastPump = now;
        PumpWaitingMessages(window);
    }
    const bool cancelled = state->cancelRequested;
    state->cancelRequested = false;
    return cancelled;
}
