// Running the host's preset dialog around one of the plug-in's dialog pages.
#pragma once

#include "abi/preset_dialog_request.h"

// The store key under which the host keeps presets for all three processes.
#define PRESET_STORE_KEY "odlflt"

enum : uint32_t {
    PRESET_REQUEST_SIZE = 400,
    PRESET_REQUEST_FLAGS = 8,
    PRESET_REQUEST_MARKED_FLAG = 0x08000000,  // added when bit 0 of the context's callFlags is set
};

// Fills a request for the page `dialogId` with procedure `dialogProc` and runs the host's preset
// dialog over `payload` (already holding the defaults). Negative: the user cancelled; otherwise
// the payload holds the chosen settings.
int32_t ShowPresetDialog(EditContext* context, uint32_t dialogId, const char* title, DLGPROC dialogProc,
                         uint32_t processId, const char* payloadFormat, void* payload, uint32_t payloadSize,
                         uint32_t flags);

// Fills `request` exactly as ShowPresetDialog hands it to the host.
void FillPresetDialogRequest(PresetDialogRequest* request, EditContext* context, uint32_t dialogId, const char* title,
                             DLGPROC dialogProc, uint32_t processId, const char* payloadFormat, void* payload,
                             uint32_t payloadSize, uint32_t flags);
