// The host's dialog controls OdFader, OdTrackbar, OdSpinner and OdStatic: what their parts share.
#pragma once

#include <stdint.h>

#include "odl_ui_script.h"

enum class ControlKind : LONG_PTR { None = 0, Fader = 1, Trackbar = 2, Spinner = 3, Static = 4 };

// The control's state lives in its window extra bytes, one pointer-sized word per slot.
enum ControlSlot {
    kSlotMagic,
    kSlotKind,
    kSlotMin,
    kSlotMax,
    kSlotPos,
    kSlotBuddy,       // spinner: the paired edit
    kSlotBuddyFlags,  // spinner: lParam of CTLM_SETBUDDY
    kSlotBitmap,      // OdStatic: the bitmap shown, owned by the control
    kSlotBitmapId,    // OdStatic: its resource id
    kSlotDragValue,   // fader, trackbar: the value last reported while the thumb is dragged
    kSlotCount
};

LONG_PTR ReadSlot(HWND control, ControlSlot slot);
void WriteSlot(HWND control, ControlSlot slot, LONG_PTR value);
// Marks a new window as one of ours.
void StampControl(HWND control, ControlKind kind);
// None for a window that is not one of the host controls.
ControlKind KindOf(HWND control);

// `value` brought into the control's range; the lower bound wins when the bounds cross.
int32_t ClampIntoRange(HWND control, int64_t value);

// Tells the control's parent about a scroll action, as a user action would.
void NotifyScroll(HWND control, int32_t code, int32_t thumb);

LRESULT CALLBACK RangeControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticBitmapProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// Painting, kept simple: a groove and a thumb, two arrows, a bitmap; greyed when the control is
// disabled, with a dotted mark inside its edge while it has the keyboard.
void PaintRangeControl(HWND control, HDC dc, ControlKind kind);
void PaintStaticBitmap(HWND control, HDC dc);

// The spinner watches its paired edit, so that a value the user typed is reported.
void AttachBuddy(HWND spinner, HWND edit);
void DetachBuddy(HWND spinner);

void RegisterHostControlClasses(HINSTANCE module);
void UnregisterHostControlClasses(HINSTANCE module);
