// Windows only: the preset dialog as a person meets it, a modal frame around the plug-in's page.
#pragma once

#include <windows.h>

#include "abi/preset_dialog_request.h"

// 1 when the user accepted (the payload holds the settings), -1 when cancelled, -2 when the
// frame or the page could not be made.
int32_t RunPresetFrame(HWND owner, PresetDialogRequest* request);
