// The host's user-interface library ODLUSR32, declared as the plug-in calls it.
#pragma once

#include <windows.h>

#include "odl_abi.h"
#include "preset_dialog_request.h"
#include "progress_record.h"

#if defined(ODLUSR32_BUILD)
#define ODLUSR_API ODL_DLL_EXPORT
#else
#define ODLUSR_API ODL_DLL_IMPORT
#endif

// Messages of the host's dialog controls.
enum {
    CTLM_GETPOS = 0x600,     // fader, trackbar: returns the position
    CTLM_SETBITMAP = 0x600,  // OdStatic: wParam module, lParam bitmap id
    CTLM_SETMIN = 0x604,     // fader, trackbar, spinner: lParam lower bound
    CTLM_SETMAX = 0x605,     // lParam upper bound
    CTLM_SETPOS = 0x606,     // wParam 1, lParam value
    CTLM_SETBUDDY = 0x60D,   // spinner: wParam edit window, lParam 8
};

// Class names the dialog templates use.
#define ODL_FADER_CLASS "OdFader"
#define ODL_SPINNER_CLASS "OdSpinner"
#define ODL_TRACKBAR_CLASS "OdTrackbar"
#define ODL_STATIC_CLASS "OdStatic"

#ifdef __cplusplus
extern "C" {
#endif

// Progress display. `flags` is 0, or 18 for a preview owned by its dialog.
ODLUSR_API int32_t ODLAPI ProgressPrepare(HWND owner, ProgressRecord* record, int32_t reserved1, int32_t reserved2,
                                          int32_t flags);
ODLUSR_API int32_t ODLAPI ProgressInitEx(int32_t reserved, ProgressRecord* record, const char* title, int32_t total);
// 0 once the user cancelled; record->lastPosition then holds `position`.
ODLUSR_API int32_t ODLAPI ProgressUpdateEx(ProgressRecord* record, int32_t reserved, int32_t position, int32_t mode);
ODLUSR_API void ODLAPI ProgressEnd(ProgressRecord* record);
ODLUSR_API void ODLAPI ProgressUnprepare(ProgressRecord* record);

// Negative: cancelled; otherwise accepted with the payload updated.
ODLUSR_API int32_t ODLAPI PresetDialogBox(HWND owner, PresetDialogRequest* request);

// Scroll helpers: the new position of the control after a scroll message.
ODLUSR_API int32_t ODLAPI Fader_DefScrollProc(UINT message, WPARAM wParam, HWND control, int32_t smallStep,
                                              int32_t largeStep);
ODLUSR_API int32_t ODLAPI Spinner_DefScrollProc(UINT message, WPARAM wParam, HWND control, int32_t smallStep,
                                                int32_t largeStep, int32_t current);
ODLUSR_API int32_t ODLAPI Trackbar_DefScrollProc(UINT message, WPARAM wParam, HWND control, int32_t smallStep,
                                                 int32_t largeStep);

ODLUSR_API COLORREF ODLAPI OdGetUIColor(int32_t index);
ODLUSR_API HFONT ODLAPI OdGetUIFont(int32_t index);
// Fills with the context's background colour; a negative height extends upwards from y.
ODLUSR_API BOOL ODLAPI PatBltBk(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height);

#ifdef __cplusplus
}
#endif
