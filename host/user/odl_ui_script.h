// ODLUSR32's own interface beyond what the plug-in calls: how tests and the command-line tool
// steer the user-interface library (acting as the user) and read back what the plug-in did.
//
// Every readback stays until OdUiScript_Reset.
#pragma once

#include <windows.h>

#include "abi/host_user.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------
// Whole script

// Forgets every readback, every scheduled cancel and the pending preset-dialog script, and
// restarts the count of ProgressUpdateEx calls. Settings (bar mode, preset store path) stay.
// On Windows the library shows real windows that wait for a person (the preset frame, the
// progress window) until the first reset: from then on the script answers, as it always does
// headless.
ODLUSR_API void ODLAPI OdUiScript_Reset(void);

// Seconds of the selection a preview in the preset frame works on (from its start); 5 unless
// set. Values below 1 count as 1.
ODLUSR_API void ODLAPI OdUi_SetPreviewSeconds(int32_t seconds);

// ---------------------------------------------------------------------------------------------
// Progress

enum {
    OD_PROGRESS_BAR_AUTO = 0,    // a text bar on standard error when it is a terminal
    OD_PROGRESS_BAR_ALWAYS = 1,  // a text bar on standard error whatever it is
    OD_PROGRESS_BAR_NEVER = 2,   // no output at all
};
ODLUSR_API void ODLAPI OdUi_SetProgressBarMode(int32_t mode);
// The record's window, from its next phase on, has no Cancel and no close box: for a host's work
// that cannot stop part way and leave things whole. Call it after ProgressPrepare.
ODLUSR_API void ODLAPI OdUi_ProgressWithoutCancel(ProgressRecord* record);

// The k-th ProgressUpdateEx call counted from the last reset (1 is the first) answers 0, as if
// the user had pressed Cancel just then. Several calls schedule several cancels; 0 schedules none.
ODLUSR_API void ODLAPI OdUiScript_CancelProgressAt(int32_t k);
ODLUSR_API int32_t ODLAPI OdUiScript_ProgressUpdateCount(void);

enum { OD_PROGRESS_TITLE_CAPACITY = 128 };

// One phase: a ProgressInitEx call and what followed it on the same record.
typedef struct OdUiProgressPhase {
    int32_t hasTitle;  // 0 when the phase was started with a null title
    char title[OD_PROGRESS_TITLE_CAPACITY];
    int32_t total;
    int32_t positionCount;  // ProgressUpdateEx calls made during the phase
    int32_t ended;          // ProgressEnd was called for it
    int32_t cancelled;      // one of its updates answered 0
    const ProgressRecord* record;
    double seconds;  // from ProgressInitEx to ProgressEnd on a steady clock; 0 until it ended
} OdUiProgressPhase;

ODLUSR_API int32_t ODLAPI OdUiScript_ProgressPhaseCount(void);
// FALSE when there is no phase `index` (0 is the first since the reset).
ODLUSR_API BOOL ODLAPI OdUiScript_GetProgressPhase(int32_t index, OdUiProgressPhase* phase);
// Copies up to `capacity` positions of phase `index`, in call order; returns how many it has.
ODLUSR_API int32_t ODLAPI OdUiScript_GetProgressPositions(int32_t index, int32_t* positions, int32_t capacity);

enum { OD_PROGRESS_PREPARE = 1, OD_PROGRESS_UNPREPARE = 2 };

// One ProgressPrepare or ProgressUnprepare call.
typedef struct OdUiProgressSessionEvent {
    int32_t kind;   // OD_PROGRESS_PREPARE or OD_PROGRESS_UNPREPARE
    HWND owner;     // ProgressPrepare's owner; null for an unprepare
    int32_t flags;  // ProgressPrepare's flags; 0 for an unprepare
    const ProgressRecord* record;
} OdUiProgressSessionEvent;

ODLUSR_API int32_t ODLAPI OdUiScript_ProgressSessionEventCount(void);
ODLUSR_API BOOL ODLAPI OdUiScript_GetProgressSessionEvent(int32_t index, OdUiProgressSessionEvent* event);

// ---------------------------------------------------------------------------------------------
// Host controls

// Extra messages the host controls answer besides the CTLM_ messages of the plug-in.
enum {
    CTLM_GETMIN = 0x601,       // fader, trackbar, spinner: the lower bound
    CTLM_GETMAX = 0x602,       // the upper bound
    CTLM_GETBUDDY = 0x60E,     // spinner: the paired edit window
    CTLM_GETBITMAPID = 0x601,  // OdStatic: id of the bitmap shown, 0 for none
    CTLM_GETBITMAP = 0x602,    // OdStatic: the bitmap shown (owned by the control)
};

// Acts as the user on a fader, trackbar or spinner: the control notifies its parent exactly as
// for a user action, WM_VSCROLL (fader, spinner) or WM_HSCROLL (trackbar) with `code` in the low
// word and, for SB_THUMBPOSITION and SB_THUMBTRACK, `thumb` clamped into the range in the high
// word. FALSE when `control` is not one of these controls.
ODLUSR_API BOOL ODLAPI OdUiScript_ScrollControl(HWND control, int32_t code, int32_t thumb);

// Scroll code of a spinner whose paired edit was changed by the user.
enum { OD_SPINNER_EDIT_CHANGED = 9 };

// Types `text` into the spinner's paired edit and leaves it, as a user would: the edit takes the
// text, then the spinner reports OD_SPINNER_EDIT_CHANGED. FALSE when there is no paired edit.
ODLUSR_API BOOL ODLAPI OdUiScript_TypeIntoBuddy(HWND spinner, const char* text);

// ---------------------------------------------------------------------------------------------
// Preset dialog

// What PresetDialogBox answers besides 1 (accepted).
enum {
    OD_PRESET_CANCELLED = -1,  // the user pressed Cancel
    OD_PRESET_REFUSED = -2,    // the choice could not be made: no such preset, text that does not
                               // match the payload format, no template, or the page refused OK
};

// The choice the user makes in the next PresetDialogBox call; without one the user presses OK
// on the payload as it came. Each call consumes the script set before it.
ODLUSR_API void ODLAPI OdUiScript_PresetChooseBuiltin(int32_t index);
ODLUSR_API void ODLAPI OdUiScript_PresetChooseText(const char* settingsText);
ODLUSR_API void ODLAPI OdUiScript_PresetChooseSaved(const char* name);
ODLUSR_API void ODLAPI OdUiScript_PresetCancel(void);
// Press Preview once before OK; the page runs it on `previewContext`.
ODLUSR_API void ODLAPI OdUiScript_PresetPreview(EditContext* previewContext);
// After OK, save the accepted payload as a user preset called `name`.
ODLUSR_API void ODLAPI OdUiScript_PresetSaveAs(const char* name);

// Called with the page once it shows the chosen settings, before Preview and OK: a test acts on
// the page's controls here as a user would.
typedef void(ODLAPI* OdUiPageActions)(HWND page, void* context);
ODLUSR_API void ODLAPI OdUiScript_PresetOnShown(OdUiPageActions actions, void* context);

// One message the host sent to the page in the last dialog, with the page's answer.
typedef struct OdUiPageMessage {
    UINT message;
    WPARAM wParam;
    INT_PTR returned;  // what the dialog procedure returned
    LONG_PTR answer;   // the DWLP_MSGRESULT word after the call (0 when it returned FALSE)
} OdUiPageMessage;

ODLUSR_API int32_t ODLAPI OdUiScript_PageMessageCount(void);
ODLUSR_API BOOL ODLAPI OdUiScript_GetPageMessage(int32_t index, OdUiPageMessage* message);
// Copies up to `capacity` bytes of the payload the last accepted dialog handed back; returns its
// size, 0 when no dialog was accepted since the reset.
ODLUSR_API int32_t ODLAPI OdUiScript_LastAcceptedPayload(void* bytes, int32_t capacity);

// ---------------------------------------------------------------------------------------------
// Payload text and the user-preset store

// A payload's text form: `format` is scanf-like, each conversion (%d %i %u %x, optionally with
// l) one 32-bit word of the payload in order. Parse answers 0 and fills `payload` only when the
// whole text matches and names exactly as many numbers as the format has conversions, each
// within 32 bits; otherwise it answers a negative value and leaves `payload` untouched.
ODLUSR_API int32_t ODLAPI OdUi_ParsePayloadText(const char* format, const char* text, void* payload,
                                                int32_t payloadSize);
// Writes the payload with `format`; conversions with nothing between them get one blank, so that
// the text reads back. Returns the text length, or a negative value when it does not fit.
ODLUSR_API int32_t ODLAPI OdUi_FormatPayloadText(const char* format, const void* payload, int32_t payloadSize,
                                                 char* text, int32_t capacity);

// User presets live in one plain text file: the path set here, else $ODL_PRESET_FILE, else
// odlflt/presets.txt in the user's configuration directory. Null forgets the path set here.
ODLUSR_API void ODLAPI OdUi_SetPresetStorePath(const char* path);
// Keeps `text` as preset `name` of process `processId` under `storeKey`, replacing one of the
// same name. 0 on success, negative when the name is empty, starts with '[' or '#', holds '=' or
// a line break, or the file cannot be written.
ODLUSR_API int32_t ODLAPI OdUi_SavePreset(const char* storeKey, uint32_t processId, const char* name, const char* text);
// Copies the text of a saved preset; returns its length, or -1 when there is none, it does not
// fit or the store cannot be read. A null `text` with `capacity` 0 asks for the length alone.
ODLUSR_API int32_t ODLAPI OdUi_LoadPreset(const char* storeKey, uint32_t processId, const char* name, char* text,
                                          int32_t capacity);
// Why the last load or save could not read or write the store, as one line naming the file ("" when
// it could); copies as much as fits with its terminating zero and returns the whole length.
ODLUSR_API int32_t ODLAPI OdUi_PresetStoreProblem(char* text, int32_t capacity);
// The names of the saved presets of process `processId` under `storeKey`, each followed by a
// line break, in the store's order; returns how many, or -1 when they do not fit.
ODLUSR_API int32_t ODLAPI OdUi_ListPresets(const char* storeKey, uint32_t processId, char* names, int32_t capacity);
// Removes saved preset `name`; 0 on success, -1 when there is none or the file cannot be written.
ODLUSR_API int32_t ODLAPI OdUi_DeletePreset(const char* storeKey, uint32_t processId, const char* name);

#ifdef __cplusplus
}
#endif
