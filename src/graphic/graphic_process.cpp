#include "graphic_process.h"

#include "fir/fir_outcome.h"
#include "graphic_dialog.h"
#include "graphic_presets.h"
#include "graphic_request.h"
#include "host_kernel.h"
#include "host_user.h"
#include "preset_dialog.h"
#include "resources/resource_ids.h"

int32_t RunGraphicFilter(EditContext* context, const GraphicSettings& settings, HWND owner, int32_t progressFlags)
{
    FilterDesignSpec spec{};
    SignalFormat format{};
    BuildGraphicRequest(settings, context->sampleRate, context->channelCount, context->channelSelect, &spec,
                        &format);
    return RunFirWithProgress(context, format, &spec, GRAPHIC_TITLE, owner, progressFlags);
}

int32_t ODLAPI GraphicProcess(EditContext* context)
{
    GraphicSettings settings = GraphicDefaults();
    if (ShowPresetDialog(context, IDD_GRAPHIC, GRAPHIC_TITLE, GraphicDialogProc, GRAPHIC_PROCESS_ID,
                         GRAPHIC_PAYLOAD_FORMAT, &settings, sizeof settings, PRESET_REQUEST_FLAGS) < 0)
        return -1;
    NormaliseGraphic(&settings);

    const int32_t result = RunGraphicFilter(context, settings, nullptr, FIR_RUN_PROGRESS_FLAGS);
    if (IsFirRefusal(result))
        ReportFirRefusal(result);
    // Unlike the Parametric EQ, the Graphic EQ closes every run with the host, refusals included.
    GetSampleValue16(context, 0, 0, 1);
    if (result != FIR_ABANDONED)
        context->resultFlags = FIR_RESULT_FLAGS;
    return result;
}
