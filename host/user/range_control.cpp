// OdFader, OdTrackbar and OdSpinner: a position within a range. The controls only report what
// the user does; the dialog answers with the scroll helpers, which set the new position.
#include "host_controls.h"

namespace {

void SetBound(HWND control, ControlSlot bound, LPARAM value)
{
    WriteSlot(control, bound, static_cast<int32_t>(value));
    WriteSlot(control, kSlotPos, ClampIntoRange(control, static_cast<int32_t>(ReadSlot(control, kSlotPos))));
    InvalidateRect(control, nullptr, TRUE);
}

LRESULT SetPosition(HWND control, WPARAM redraw, LPARAM value)
{
    const int32_t position = ClampIntoRange(control, static_cast<int32_t>(value));
    WriteSlot(control, kSlotPos, position);
    if (redraw)
        InvalidateRect(control, nullptr, TRUE);
    return position;
}

// The scroll code a key stands for; -1 for keys the control leaves to the dialog.
int32_t ScrollCodeOfKey(ControlKind kind, WPARAM key)
{
    switch (key) {
    case VK_UP:
        return SB_LINEUP;
    case VK_LEFT:
        return kind == ControlKind::Trackbar ? SB_LINEUP : -1;
    case VK_DOWN:
        return SB_LINEDOWN;
    case VK_RIGHT:
        return kind == ControlKind::Trackbar ? SB_LINEDOWN : -1;
    case VK_PRIOR:
        return SB_PAGEUP;
    case VK_NEXT:
        return SB_PAGEDOWN;
    case VK_HOME:
        return SB_TOP;
    case VK_END:
        return SB_BOTTOM;
    default:
        return -1;
    }
}

void ReportKey(HWND control, ControlKind kind, WPARAM key)
{
    const int32_t code = ScrollCodeOfKey(kind, key);
    if (code < 0)
        return;
    NotifyScroll(control, code, 0);
    NotifyScroll(control, SB_ENDSCROLL, 0);
}

// The value under a click: along the groove, the fader's top is its maximum and the trackbar's
// left its minimum.
int32_t ValueAtPoint(HWND control, ControlKind kind, int x, int y)
{
    RECT client;
    GetClientRect(control, &client);
    const int64_t lower = static_cast<int32_t>(ReadSlot(control, kSlotMin));
    const int64_t upper = static_cast<int32_t>(ReadSlot(control, kSlotMax));
    const bool vertical = kind == ControlKind::Fader;
    const int64_t span = vertical ? client.bottom - client.top - 1 : client.right - client.left - 1;
    if (span <= 0 || upper <= lower)
        return static_cast<int32_t>(lower);
    const int64_t along = vertical ? client.bottom - 1 - y : x - client.left;
    return ClampIntoRange(control, lower + (along * (upper - lower) + span / 2) / span);
}

int32_t ValueAtPoint(HWND control, ControlKind kind, LPARAM point)
{
    return ValueAtPoint(control, kind, static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)));
}

// A press takes the keyboard. On the spinner it steps by an arrow; on the fader and the trackbar
// it grabs the thumb, which follows the pointer until the button is let go.
void PressButton(HWND control, ControlKind kind, LPARAM point)
{
    SetFocus(control);
    if (kind == ControlKind::Spinner) {
        RECT client;
        GetClientRect(control, &client);
        const int y = static_cast<short>(HIWORD(point));
        NotifyScroll(control, y < (client.top + client.bottom) / 2 ? SB_LINEUP : SB_LINEDOWN, 0);
        NotifyScroll(control, SB_ENDSCROLL, 0);
        return;
    }
    SetCapture(control);
    const int32_t value = ValueAtPoint(control, kind, point);
    WriteSlot(control, kSlotDragValue, value);
    NotifyScroll(control, SB_THUMBTRACK, value);
}

void MovePointer(HWND control, ControlKind kind, LPARAM point)
{
    if (GetCapture() != control)
        return;
    const int32_t value = ValueAtPoint(control, kind, point);
    if (value == static_cast<int32_t>(ReadSlot(control, kSlotDragValue)))
        return;
    WriteSlot(control, kSlotDragValue, value);
    NotifyScroll(control, SB_THUMBTRACK, value);
}

void ReleaseButton(HWND control, ControlKind kind, LPARAM point)
{
    if (GetCapture() != control)
        return;
    ReleaseCapture();
    NotifyScroll(control, SB_THUMBPOSITION, ValueAtPoint(control, kind, point));
    NotifyScroll(control, SB_ENDSCROLL, 0);
}

void Paint(HWND control, ControlKind kind)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (dc)
        PaintRangeControl(control, dc, kind);
    EndPaint(control, &paint);
}

}  // namespace

LRESULT CALLBACK RangeControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ControlKind kind = KindOf(control);
    switch (message) {
    case CTLM_GETPOS:
        return static_cast<int32_t>(ReadSlot(control, kSlotPos));
    case CTLM_GETMIN:
        return static_cast<int32_t>(ReadSlot(control, kSlotMin));
    case CTLM_GETMAX:
        return static_cast<int32_t>(ReadSlot(control, kSlotMax));
    case CTLM_SETMIN:
        SetBound(control, kSlotMin, lParam);
        return 0;
    case CTLM_SETMAX:
        SetBound(control, kSlotMax, lParam);
        return 0;
    case CTLM_SETPOS:
        return SetPosition(control, wParam, lParam);
    case CTLM_SETBUDDY:
        if (kind != ControlKind::Spinner)
            return 0;
        DetachBuddy(control);
        WriteSlot(control, kSlotBuddyFlags, lParam);
        AttachBuddy(control, reinterpret_cast<HWND>(wParam));
        return 1;
    case CTLM_GETBUDDY:
        return ReadSlot(control, kSlotBuddy);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        ReportKey(control, kind, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        PressButton(control, kind, lParam);
        return 0;
    case WM_MOUSEMOVE:
        MovePointer(control, kind, lParam);
        return 0;
    case WM_LBUTTONUP:
        ReleaseButton(control, kind, lParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(control, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers the whole control
    case WM_PAINT:
        Paint(control, kind);
        return 0;
    case WM_PRINTCLIENT:
        PaintRangeControl(control, reinterpret_cast<HDC>(wParam), kind);
        return 0;
    case WM_DESTROY:
        DetachBuddy(control);
        break;
    default:
        break;
    }
    return DefWindowProcA(control, message, wParam, lParam);
}
