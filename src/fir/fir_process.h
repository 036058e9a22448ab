// The entry both FIR processes share: the preset dialog over the process's own page, the chosen
// settings normalised, the filter run, and the run's end as the host expects it.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "abi/edit_context.h"
#include "fir_outcome.h"
#include "glue/preset_dialog.h"

// Whether a run the plug-in refused is still closed with the host (the end-of-run call, then the
// result flags) or left exactly as it was.
enum class FirRefusedRun { LeftAlone, Closed };

// What tells the two processes apart.
template <class Settings>
struct FirProcessSteps {
    uint32_t dialogId;
    const char* title;
    DLGPROC dialogProc;
    uint32_t processId;
    const char* payloadFormat;
    const Settings& (*defaults)();
    void (*normalise)(const EditContext& context, Settings* settings);
    // Designs and applies `settings` to the selection under a progress display owned by `owner`.
    int32_t (*run)(EditContext* context, const Settings& settings, HWND owner, int32_t progressFlags);
    FirRefusedRun refusedRun;
};

// The pipeline's `result` told to the user when it is a refusal, and the run closed with the
// host: the end-of-run call, and the result flags unless the run was abandoned.
int32_t FinishFirRun(EditContext* context, int32_t result, FirRefusedRun refusedRun);

// -1 when the dialog was cancelled, else the pipeline's result.
template <class Settings>
int32_t RunFirProcessSteps(EditContext* context, const FirProcessSteps<Settings>& steps)
{
    Settings settings = steps.defaults();
    if (ShowPresetDialog(context, steps.dialogId, steps.title, steps.dialogProc, steps.processId, steps.payloadFormat,
                         &settings, sizeof settings, PRESET_REQUEST_FLAGS) < 0)
        return -1;
    steps.normalise(*context, &settings);
    const int32_t result = steps.run(context, settings, nullptr, FIR_RUN_PROGRESS_FLAGS);
    return FinishFirRun(context, result, steps.refusedRun);
}
