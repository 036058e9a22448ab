// The Parametric EQ process: row 0 of the process table.
#pragma once

#include <windows.h>

#include "abi/edit_context.h"
#include "parametric_settings.h"

enum : uint32_t { PARAMETRIC_PROCESS_ID = 268 };
#define PARAMETRIC_TITLE "Parametric EQ"

// Runs the preset dialog, normalises the chosen settings, designs the filter and applies it to
// the selection. PROCESS_FAILED when the dialog was cancelled, else the pipeline's result; a
// refusal is shown to the user and leaves resultFlags alone.
int32_t ODLAPI ParametricProcess(EditContext* context);

// Designs and applies normalised settings to `context`'s selection, bracketed by the progress
// display (owned by `owner`, with `progressFlags`). The pipeline's result, unreported.
int32_t RunParametricFilter(EditContext* context, const ParametricSettings& settings, HWND owner,
                            int32_t progressFlags);
