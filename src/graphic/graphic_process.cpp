#include "graphic_process.h"

#include "fir/fir_process.h"
#include "graphic_module.h"

int32_t RunGraphicFilter(EditContext* context, const GraphicSettings& settings, HWND owner, int32_t progressFlags)
{
    FilterDesignSpec spec{};
    SignalFormat format{};
    BuildGraphicRequest(settings, context->sampleRate, context->channelCount, context->channelSelect, &spec, &format);
    return RunFirWithProgress(context, format, &spec, GRAPHIC_TITLE, owner, progressFlags);
}

namespace {

// Unlike the Parametric EQ, the Graphic EQ closes every run with the host, refusals included.
const FirProcessSteps<GraphicSettings> kGraphicSteps{kGraphicModule, GraphicDefaults, RunGraphicFilter,
                                                     FirRefusedRun::Closed};

}  // namespace

int32_t ODLAPI GraphicProcess(EditContext* context)
{
    return RunFirProcessSteps(context, kGraphicSteps);
}
