// The Graphic EQ process: row 2 of the process table.
#pragma once

#include <windows.h>

#include "abi/edit_context.h"
#include "graphic_settings.h"

enum : uint32_t { GRAPHIC_PROCESS_ID = 266 };
#define GRAPHIC_TITLE "Graphic EQ"

// Runs the preset dialog, normalises the chosen settings, designs the curve filter and applies it
// to the selection. PROCESS_FAILED when the dialog was cancelled, else the pipeline's result; a
// refusal is shown to the user, and resultFlags is set after it too.
int32_t ODLAPI GraphicProcess(EditContext* context);

// Designs and applies normalised settings to `context`'s selection, bracketed by the progress
// display (owned by `owner`, with `progressFlags`). The pipeline's result, unreported.
int32_t RunGraphicFilter(EditContext* context, const GraphicSettings& settings, HWND owner, int32_t progressFlags);
