#include "parametric_process.h"

#include "fir/fir_outcome.h"
#include "host_kernel.h"
#include "host_user.h"
#include "parametric_dialog.h"
#include "parametric_presets.h"
#include "parametric_request.h"
#include "preset_dialog.h"
#include "resources/resource_ids.h"

int32_t RunParametricFilter(EditContext* context, const ParametricSettings& settings, HWND owner,
                            int32_t progressFlags)
{
    FilterDesignSpec spec{};
    SignalFormat format{};
    BuildParametricRequest(settings, context->sampleRate, context->channelCount, context->channelSelect, &spec,
                           &format);
    return RunFirWithProgress(context, format, &spec, PARAMETRIC_TITLE, owner, progressFlags);
}

int32_t ODLAPI ParametricProcess(EditContext* context)
{
    ParametricSettings settings = ParametricDefaults();
    if (ShowPresetDialog(context, IDD_PARAMETRIC, PARAMETRIC_TITLE, ParametricDialogProc, PARAMETRIC_PROCESS_ID,
                         PARAMETRIC_PAYLOAD_FORMAT, &settings, sizeof settings, PRESET_REQUEST_FLAGS) < 0)
        return -1;
    NormaliseParametric(context->sampleRate, &settings);

    const int32_t result = RunParametricFilter(context, settings, nullptr, FIR_RUN_PROGRESS_FLAGS);
    if (IsFirRefusal(result)) {
        // Nothing changed: the Parametric EQ neither closes the run with the host nor sets flags.
        ReportFirRefusal(result);
        return result;
    }
    GetSampleValue16(context, 0, 0, 1);  // the end-of-run call the host expects
    if (result != FIR_ABANDONED)
        context->resultFlags = FIR_RESULT_FLAGS;
    return result;
}
