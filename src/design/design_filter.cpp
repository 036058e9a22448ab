#include "design_filter.h"

#include "curve_design.h"
#include "design_codes.h"
#include "design_progress.h"
#include "design_state.h"
#include "design_validation.h"
#include "equiripple_styles.h"
#include "base/heap_block.h"
#include "remez_design.h"

namespace {

const char kDesigningCurveTitle[] = "Designing EQ Curve";

int32_t DesignParametric(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format)
{
    gDesignState.progressBudget = REMEZ_ITERATION_LIMIT;
    switch (spec->style) {
    case STYLE_BAND_PASS:
        return DesignBandPass(spec, kernel, format);
    case STYLE_BAND_REJECT:
        return DesignBandReject(spec, kernel, format);
    case STYLE_LOW_PASS:
        return DesignLowPass(spec, kernel, format);
    default:
        return DesignHighPass(spec, kernel, format);
    }
}

int32_t DesignCurve(FilterDesignSpec* spec, FirKernel** kernelSlot, SignalFormat format)
{
    const int32_t budget = REMEZ_ITERATION_LIMIT * CountGainBands(spec);
    gDesignState.progressBudget = budget;
    OpenDesignProgress(kDesigningCurveTitle, budget);
    const int32_t code = DesignEqCurve(spec, kernelSlot, format);
    EndDesignProgress();
    return code;
}

}  // namespace

void InitDesignState(FirKernel** kernelSlot)
{
    gDesignState.maxTaps = EQUIRIPPLE_MAX_TAPS;
    gDesignState.minTaps = EQUIRIPPLE_MIN_TAPS;
    gDesignState.curveMode = 0;
    gDesignState.activeBands = 0;
    gDesignState.remez = RemezBuffers{};
    *kernelSlot = nullptr;
}

int32_t RunDesign(FilterDesignSpec* spec, SignalFormat format, FirKernel** kernelSlot)
{
    FirKernel* kernel = static_cast<FirKernel*>(AllocHeapBlock(sizeof(FirKernel)));
    if (!kernel)
        return DESIGN_NO_MEMORY;
    *kernelSlot = kernel;
    if (spec->mainType == DESIGN_PARAMETRIC)
        return DesignParametric(spec, kernel, format);
    return DesignCurve(spec, kernelSlot, format);
}

int32_t DesignFilter(FilterDesignSpec* spec, SignalFormat format, FirKernel** kernelSlot)
{
    InitDesignState(kernelSlot);
    const int32_t invalid = ValidateDesignSpec(spec, format);
    if (invalid != DESIGN_OK)
        return invalid;
    const int32_t code = RunDesign(spec, format, kernelSlot);
    if (code != DESIGN_OK)
        ReleaseKernel(kernelSlot);
    return code;
}
