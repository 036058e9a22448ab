#include "host_controls.h"

namespace {

constexpr LONG_PTR kControlMagic = 0x4F644374;  // 'OdCt'

int SlotOffset(ControlSlot slot)
{
    return static_cast<int>(slot) * static_cast<int>(sizeof(LONG_PTR));
}

}  // namespace

LONG_PTR ReadSlot(HWND control, ControlSlot slot)
{
    return GetWindowLongPtrA(control, SlotOffset(slot));
}

void WriteSlot(HWND control, ControlSlot slot, LONG_PTR value)
{
    SetWindowLongPtrA(control, SlotOffset(slot), value);
}

void StampControl(HWND control, ControlKind kind)
{
    WriteSlot(control, kSlotMagic, kControlMagic);
    WriteSlot(control, kSlotKind, static_cast<LONG_PTR>(kind));
}

ControlKind KindOf(HWND control)
{
    if (!control || ReadSlot(control, kSlotMagic) != kControlMagic)
        return ControlKind::None;
    return static_cast<ControlKind>(ReadSlot(control, kSlotKind));
}

int32_t ClampIntoRange(HWND control, int64_t value)
{
    const int64_t lower = static_cast<int32_t>(ReadSlot(control, kSlotMin));
    const int64_t upper = static_cast<int32_t>(ReadSlot(control, kSlotMax));
    if (value > upper)
        value = upper;
    if (value < lower)
        value = lower;
    return static_cast<int32_t>(value);
}

void NotifyScroll(HWND control, int32_t code, int32_t thumb)
{
    const UINT message = KindOf(control) == ControlKind::Trackbar ? WM_HSCROLL : WM_VSCROLL;
    const WORD high = (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) ? static_cast<WORD>(thumb) : 0;
    SendMessageA(GetParent(control), message, MAKEWPARAM(static_cast<WORD>(code), high),
                 reinterpret_cast<LPARAM>(control));
}
