// The entry both FIR processes share: the preset dialog over the process's own page, the chosen
// settings normalised, the filter run, and the run's end as the host expects it.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "abi/edit_context.h"
#include "base/x87_precision.h"
#include "fir_outcome.h"
#include "glue/preset_dialog.h"
#include "glue/process_module.h"

// Whether a run the plug-in refused is still closed with the host (the end-of-run call, then the
// result flags) or left exactly as it was.
enum class FirRefusedRun { LeftAlone, Closed };

// What tells the two processes apart: their descriptors, and the typed steps.
template <class Settings>
struct FirProcessSteps {
    const ProcessModule& module;
    const Settings& (*defaults)();
    // Designs and applies `settings` to the selection under a progress display owned by `owner`.
    int32_t (*run)(EditContext* context, const Settings& settings, HWND owner, int32_t progressFlags);
    FirRefusedRun refusedRun;
};

// The pipeline's `result` told to the user when it is a refusal, and the run closed with the
// host: the end-of-run call, and the result flags unless the run was abandoned.
int32_t FinishFirRun(EditContext* context, int32_t result, FirRefusedRun refusedRun);

// PROCESS_FAILED when the dialog was cancelled, else the pipeline's result.
template <class Settings>
int32_t RunFirProcessSteps(EditContext* context, const FirProcessSteps<Settings>& steps)
{
    const HostCallPrecision precision;
    Settings settings = steps.defaults();
    const ProcessModule& module = steps.module;
    if (ShowPresetDialog(context, module.dialogTemplate, module.title, module.dialogPage, module.processId,
                         module.core->payloadFormat, &settings, sizeof settings, PRESET_REQUEST_FLAGS) < 0)
        return PROCESS_FAILED;
    module.core->normalise(context->sampleRate, &settings);
    const int32_t result = steps.run(context, settings, nullptr, FIR_RUN_PROGRESS_FLAGS);
    return FinishFirRun(context, result, steps.refusedRun);
}
