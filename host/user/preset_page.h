// The plug-in's page inside the host's preset dialog: created from its template with the
// request in its DWLP_USER word at every message, and the host's messages with their answers.
#pragma once

#include <windows.h>

#include "abi/preset_dialog_request.h"

// PDM_FETCH's low word -1: read the controls into the payload.
constexpr WPARAM kFetchFromControls = 0xFFFF;

enum class PageEmbedding { AsTemplateSays, Child };

// The page as a window of `frame`: as its template says, or (Windows) as a child control window
// made from a copy of the template without caption and frame. Null when it cannot be made.
HWND CreatePresetPage(HWND frame, PresetDialogRequest* request, PageEmbedding embedding);

// Sends one host message; answers the page's DWLP_MSGRESULT word, 0 when it did not handle it.
LONG_PTR SendToPage(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
