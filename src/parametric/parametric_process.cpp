#include "parametric_process.h"

#include "fir/fir_process.h"
#include "parametric_dialog.h"
#include "parametric_presets.h"
#include "parametric_request.h"
#include "resources/resource_ids.h"

int32_t RunParametricFilter(EditContext* context, const ParametricSettings& settings, HWND owner, int32_t progressFlags)
{
    FilterDesignSpec spec{};
    SignalFormat format{};
    BuildParametricRequest(settings, context->sampleRate, context->channelCount, context->channelSelect, &spec,
                           &format);
    return RunFirWithProgress(context, format, &spec, PARAMETRIC_TITLE, owner, progressFlags);
}

namespace {

void Normalise(const EditContext& context, ParametricSettings* settings)
{
    NormaliseParametric(context.sampleRate, settings);
}

// Nothing changes after a refusal: the Parametric EQ neither closes the run with the host nor
// sets flags.
const FirProcessSteps<ParametricSettings> kParametricSteps{
    IDD_PARAMETRIC,     PARAMETRIC_TITLE, ParametricDialogProc, PARAMETRIC_PROCESS_ID,    PARAMETRIC_PAYLOAD_FORMAT,
    ParametricDefaults, Normalise,        RunParametricFilter,  FirRefusedRun::LeftAlone,
};

}  // namespace

int32_t ODLAPI ParametricProcess(EditContext* context)
{
    return RunFirProcessSteps(context, kParametricSteps);
}
