// The request handed to the host's preset dialog, and the messages the host sends the page.
#pragma once

#include <windows.h>

#include "edit_context.h"
#include "odl_abi.h"

// Host messages to a dialog page; lParam points at the payload. The answer goes into the
// DWLP_MSGRESULT window word and the procedure returns TRUE.
enum {
    PDM_FETCH = 0x600,    // wParam low word -1: read controls and normalise; k: built-in preset k
    PDM_SHOW = 0x601,     // normalise, then show every field
    PDM_CHECK = 0x602,    // normalise
    PDM_PREVIEW = 0x604,  // normalise, then run on previewContext
};

enum { PRESET_NAME_CAPACITY = 328 };

// 400 bytes in the 32-bit build; zero except for the fields ShowPresetDialog fills.
struct PresetDialogRequest {
    uint32_t structSize;                    // 0: 400
    uint32_t flags;                         // 4: 8, or 0x08000008 when callFlags bit 0 is set
    HINSTANCE module;                       // 8: the plug-in module, source of the dialog template
    uint32_t dialogId;                      // 12
    DLGPROC dialogProc;                     // 16
    EditContext* context;                   // 20
    uint32_t payloadSize;                   // 24
    void* payload;                          // 28
    EditContext* previewContext;            // 32: filled by the host
    uint8_t reserved1[16];                  // 36
    const char* payloadFormat;              // 52
    const char* storeKey;                   // 56
    const char* title;                      // 60
    uint32_t reserved2;                     // 64
    uint32_t processId;                     // 68
    char presetName[PRESET_NAME_CAPACITY];  // 72
};

ODL_WIN32_OFFSET(PresetDialogRequest, flags, 4);
ODL_WIN32_OFFSET(PresetDialogRequest, module, 8);
ODL_WIN32_OFFSET(PresetDialogRequest, dialogId, 12);
ODL_WIN32_OFFSET(PresetDialogRequest, dialogProc, 16);
ODL_WIN32_OFFSET(PresetDialogRequest, context, 20);
ODL_WIN32_OFFSET(PresetDialogRequest, payloadSize, 24);
ODL_WIN32_OFFSET(PresetDialogRequest, payload, 28);
ODL_WIN32_OFFSET(PresetDialogRequest, previewContext, 32);
ODL_WIN32_OFFSET(PresetDialogRequest, payloadFormat, 52);
ODL_WIN32_OFFSET(PresetDialogRequest, storeKey, 56);
ODL_WIN32_OFFSET(PresetDialogRequest, title, 60);
ODL_WIN32_OFFSET(PresetDialogRequest, processId, 68);
ODL_WIN32_OFFSET(PresetDialogRequest, presetName, 72);
ODL_WIN32_SIZE(PresetDialogRequest, 400);

// The request of the page `dialog`: the host keeps it in the page's DWLP_USER word.
inline PresetDialogRequest* PresetRequestOf(HWND dialog)
{
    return reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Answers a host message where the host reads the answer; the procedure returns what this does.
inline INT_PTR AnswerHost(HWND dialog, LONG_PTR answer)
{
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, answer);
    return TRUE;
}
