// The scripting interface of the headless layer: what a test or a tool does that a person or the
// system would do on Windows (refusing memory, picking a combo item, looking at pixels).
#pragma once

#include <windows.h>

#include "headless_resources.h"

// Dialog units become pixels with the base units of 8 pt "MS Sans Serif" at 96 dpi:
// x pixels = x * 6 / 4 and y pixels = y * 13 / 8, rounded as MulDiv rounds.
#define HEADLESS_DIALOG_BASE_X 6
#define HEADLESS_DIALOG_BASE_Y 13

#ifdef __cplusplus
extern "C" {
#endif

// Global heap. Requests are GlobalAlloc and GlobalReAlloc calls, counted from the start of the
// process. HeadlessHeapFailRequest(k) makes the k-th request from now on fail (k = 1: the next
// one); 0 refuses none. Each call replaces the previous plan; a refusal happens once.
void HeadlessHeapFailRequest(uint64_t k);
uint64_t HeadlessHeapRequests(void);
// Blocks allocated and not yet freed.
uint64_t HeadlessHeapLiveBlocks(void);
// Calls with a handle that is not a live block, and unlocks of blocks that were not locked.
uint64_t HeadlessHeapMisuses(void);

// GDI. Requests are CreateCompatibleDC and CreateCompatibleBitmap calls, refused like heap
// requests. Live objects are device contexts and objects that are not stock objects.
void HeadlessGdiFailRequest(uint64_t k);
uint64_t HeadlessGdiRequests(void);
uint64_t HeadlessGdiLiveObjects(void);

uint64_t HeadlessLiveWindows(void);
uint64_t HeadlessBeepCount(void);

// Pixels of a window's client surface or of a bitmap: rows top-down, `stride` pixels apart,
// each pixel 0x00RRGGBB. The pointer stays valid until the surface is resized or destroyed.
typedef struct HeadlessPixels {
    int32_t width;
    int32_t height;
    int32_t stride;
    const uint32_t* pixels;
} HeadlessPixels;
BOOL HeadlessGetPixels(const void* windowOrBitmap, HeadlessPixels* pixels);
static inline COLORREF HeadlessPixelColor(uint32_t pixel)
{
    return RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}

// A person's actions on controls: each answers FALSE, doing nothing, when the control is
// disabled or the item does not exist.
// Selects item `index` of a combo box and notifies the parent with CBN_SELCHANGE.
BOOL HeadlessSelectComboItem(HWND combo, int index);
// Replaces an edit's text as typing would: the edit is marked modified (EM_GETMODIFY) and the
// parent gets EN_UPDATE and EN_CHANGE.
BOOL HeadlessTypeText(HWND edit, const char* text);
// Clicks a button (BM_CLICK): check boxes toggle, the parent gets BN_CLICKED.
BOOL HeadlessClickButton(HWND button);

// Paints `window` and then its descendants wherever they are invalid (an event loop's WM_PAINT).
void HeadlessUpdateWindowTree(HWND window);

// TRUE once EndDialog was called for the dialog; `result` receives its result.
BOOL HeadlessDialogEnded(HWND dialog, INT_PTR* result);

// Resources. Binds a table to a module handle, overriding the dlsym lookup (null unbinds); a
// program that links a generated table without exporting it binds it to GetModuleHandleA(NULL).
void HeadlessBindResources(HINSTANCE module, const HeadlessResourceTable* table);
// The table the layer uses for `module` (null: the program), or null.
const HeadlessResourceTable* HeadlessFindResources(HINSTANCE module);

#ifdef __cplusplus
}
#endif
