// The four shelf functions of ODLSIG32. Each designs one stage of a shelf from the gain of the
// whole shelf; shelf_design.h says what the stage does and how the shape sets its steepness.
#include <math.h>

#include "abi/host_signal.h"
#include "section_support.h"
#include "shelf_design.h"

double StageGain(double shelfGainDb)
{
    return pow(10.0, section_support::LimitedGainDb(shelfGainDb) / 40.0);
}

double StagePoleQ(double shape, double stageGain)
{
    return stageGain > 1.0 ? shape / sqrt(stageGain) : shape;
}

namespace {

// `boostForm`: the record is for the kernel's boost formula (the low shelf's cut formula differs).
// The gain's sign, not the function, decides which way the stage goes.
int32_t DesignShelf(ShelfCoefficients* out, const SectionDesignParams* params, bool low, bool boostForm)
{
    section_support::SetPassThrough(out);
    if (!section_support::IsDesignable(*params))
        return 1;
    if (low)
        DesignLowShelfStage(out, *params, boostForm);
    else
        DesignHighShelfStage(out, *params);
    if (!section_support::IsStableFeedback(out->a1, out->a2) || !isfinite(out->bLow) || !isfinite(out->bHigh) ||
        !isfinite(out->d) || !isfinite(out->e))
        section_support::SetPassThrough(out);
    return 1;
}

}  // namespace

extern "C" ODLSIG_API int32_t ODLAPI OdSig_FindLowShelfBoostCoeffs(ShelfCoefficients* out,
                                                                   const SectionDesignParams* params)
{
    return DesignShelf(out, params, true, true);
}

extern "C" ODLSIG_API int32_t ODLAPI OdSig_FindLowShelfCutCoeffs(ShelfCoefficients* out,
                                                                 const SectionDesignParams* params)
{
    return DesignShelf(out, params, true, false);
}

extern "C" ODLSIG_API int32_t ODLAPI OdSig_FindHiShelfBoostCoeffs(ShelfCoefficients* out,
                                                                  const SectionDesignParams* params)
{
    return DesignShelf(out, params, false, true);
}

extern "C" ODLSIG_API int32_t ODLAPI OdSig_FindHiShelfCutCoeffs(ShelfCoefficients* out,
                                                                const SectionDesignParams* params)
{
    return DesignShelf(out, params, false, false);
}
