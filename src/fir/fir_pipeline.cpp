#include "fir_pipeline.h"

#include "apply/convolve_direct.h"
#include "apply/convolve_fft.h"
#include "design/design_codes.h"
#include "design/design_filter.h"
#include "glue/host_design_progress.h"
#include "glue/plugin_progress.h"
#include "glue/undo.h"

namespace {

FirKernel* gKernelSlot = nullptr;

const int32_t kUndoOperation = 2;

}  // namespace

FirKernel* FirKernelSlot()
{
    return gKernelSlot;
}

int32_t DesignFirKernel(FilterDesignSpec* spec, SignalFormat format, FirKernel** kernelSlot)
{
    spec->passRippleDb = FIR_PASS_RIPPLE_DB;
    BindHostDesignProgress();
    return DesignFilter(spec, format, kernelSlot);
}

int32_t RunFirProcess(EditContext* context, SignalFormat format, FilterDesignSpec* spec, const char* title)
{
    const int32_t designed = DesignFirKernel(spec, format, &gKernelSlot);
    if (designed == DESIGN_CANCELLED)
        return PROCESS_NOTHING_CHANGED;
    if (designed != 0)
        return designed;

    const int32_t start = context->selStart;
    const int32_t length = context->selEnd - context->selStart + 1;
    if (!PrepareUndo(&gProgressRecord, title, context, start, length, kUndoOperation)) {
        ReleaseKernel(&gKernelSlot);
        return PROCESS_NOTHING_CHANGED;
    }

    const int32_t result = ApplyFirKernel(context, gKernelSlot, start, length, title);
    ReleaseKernel(&gKernelSlot);
    return result;
}

int32_t ApplyFirKernel(EditContext* context, const FirKernel* kernel, int32_t start, int32_t length, const char* title)
{
    if (kernel->tapCount <= DIRECT_CONVOLUTION_MAX_TAPS)
        return ConvolveDirect(context, kFirPipelineLevels, kernel->floatTaps, kernel->tapCount, start, length, title);
    return ConvolveFft(context, kFirPipelineLevels, kernel->floatTaps, kernel->tapCount, start, length, title);
}
