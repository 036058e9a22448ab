// The frame the host's preset dialog puts around the plug-in's page: the preset list and the
// Preview, OK and Cancel buttons.
#pragma once

#include <windows.h>

#include "abi/preset_dialog_request.h"

enum { kFramePresetListId = 1001, kFramePreviewId = 1002 };

// Null when the window cannot be made.
HWND CreatePresetFrame(HWND owner, const PresetDialogRequest* request);
