// OdStatic: shows one bitmap of a module, loaded by the control itself.
#include "host_controls.h"

namespace {

void ForgetBitmap(HWND control)
{
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(ReadSlot(control, kSlotBitmap));
    if (bitmap)
        DeleteObject(bitmap);
    WriteSlot(control, kSlotBitmap, 0);
    WriteSlot(control, kSlotBitmapId, 0);
}

LRESULT ShowBitmap(HWND control, WPARAM module, LPARAM bitmapId)
{
    HBITMAP bitmap = LoadBitmapA(reinterpret_cast<HINSTANCE>(module), MAKEINTRESOURCEA(bitmapId));
    if (!bitmap)
        return FALSE;
    ForgetBitmap(control);
    WriteSlot(control, kSlotBitmap, reinterpret_cast<LONG_PTR>(bitmap));
    WriteSlot(control, kSlotBitmapId, bitmapId);
    InvalidateRect(control, nullptr, TRUE);
    return TRUE;
}

void Paint(HWND control)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (dc)
        PaintStaticBitmap(control, dc);
    EndPaint(control, &paint);
}

}  // namespace

LRESULT CALLBACK StaticBitmapProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CTLM_SETBITMAP:
        return ShowBitmap(control, wParam, lParam);
    case CTLM_GETBITMAPID:
        return ReadSlot(control, kSlotBitmapId);
    case CTLM_GETBITMAP:
        return ReadSlot(control, kSlotBitmap);
    case WM_PAINT:
        Paint(control);
        return 0;
    case WM_PRINTCLIENT:
        PaintStaticBitmap(control, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_DESTROY:
        ForgetBitmap(control);
        break;
    default:
        break;
    }
    return DefWindowProcA(control, message, wParam, lParam);
}
