// The test's hand on the host controls: it acts as the user would.
#include "host_controls.h"

extern "C" {

ODLUSR_API BOOL ODLAPI OdUiScript_ScrollControl(HWND control, int32_t code, int32_t thumb)
{
    const ControlKind kind = KindOf(control);
    if (kind != ControlKind::Fader && kind != ControlKind::Trackbar && kind != ControlKind::Spinner)
        return FALSE;
    NotifyScroll(control, code, ClampIntoRange(control, thumb));
    return TRUE;
}

ODLUSR_API BOOL ODLAPI OdUiScript_TypeIntoBuddy(HWND spinner, const char* text)
{
    if (KindOf(spinner) != ControlKind::Spinner)
        return FALSE;
    HWND edit = reinterpret_cast<HWND>(ReadSlot(spinner, kSlotBuddy));
    if (!edit)
        return FALSE;
    SetWindowTextA(edit, text);
    NotifyScroll(spinner, OD_SPINNER_EDIT_CHANGED, 0);
    return TRUE;
}

}  // extern "C"
