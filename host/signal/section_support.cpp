#include "section_support.h"

#include <math.h>

namespace section_support {

bool IsDesignable(const SectionDesignParams& params)
{
    const double f = params.normalisedFrequency;
    if (!(f >= kLowestFrequency && f < 0.5))
        return false;  // also rejects NaN
    if (!isfinite(params.gainDb) || params.gainDb == 0.0)
        return false;
    return isfinite(params.shape) && params.shape > 0.0;
}

double LimitedGainDb(double gainDb)
{
    if (gainDb > kLargestGainDb)
        return kLargestGainDb;
    if (gainDb < -kLargestGainDb)
        return -kLargestGainDb;
    return gainDb;
}

void SetPassThrough(BandCoefficients* out)
{
    *out = BandCoefficients{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
}

void SetPassThrough(ShelfCoefficients* out)
{
    *out = ShelfCoefficients{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0};
}

bool IsStableFeedback(double a1, double a2)
{
    if (!isfinite(a1) || !isfinite(a2))
        return false;
    if (!(a2 < 1.0 && a2 > -1.0))
        return false;
    // D(1) = 1 - a1 + a2 and D(-1) = 1 + a1 + a2 must both be positive. Where they can come near
    // zero, a1 lies in [0.5, 2] or [-2, -0.5], so 1 - a1 and 1 + a1 are exact (Sterbenz), and the
    // sign of a rounded sum of two doubles is the sign of the exact sum.
    return (1.0 - a1) + a2 > 0.0 && (1.0 + a1) + a2 > 0.0;
}

}  // namespace section_support
