#include "parametric_process.h"

#include "fir/fir_process.h"
#include "parametric_module.h"

int32_t RunParametricFilter(EditContext* context, const ParametricSettings& settings, HWND owner, int32_t progressFlags)
{
    FilterDesignSpec spec{};
    SignalFormat format{};
    BuildParametricRequest(settings, context->sampleRate, context->channelCount, context->channelSelect, &spec,
                           &format);
    return RunFirWithProgress(context, format, &spec, PARAMETRIC_TITLE, owner, progressFlags);
}

namespace {

// Nothing changes after a refusal: the Parametric EQ neither closes the run with the host nor
// sets flags.
const FirProcessSteps<ParametricSettings> kParametricSteps{kParametricModule, ParametricDefaults, RunParametricFilter,
                                                           FirRefusedRun::LeftAlone};

}  // namespace

int32_t ODLAPI ParametricProcess(EditContext* context)
{
    return RunFirProcessSteps(context, kParametricSteps);
}
