#include "design_validation.h"

#include <math.h>

#include "design_codes.h"

namespace {

const double kMinRelativeWidth = 0.1;
const double kMinAbsoluteWidthHz = 9.0;
const double kMinGainDb = -60.0;
const double kMaxGainDb = 20.0;
const double kMinRejectDb = -60.0;
const double kMinRippleDb = 0.3;
const double kMaxRippleDb = 0.5;

int32_t ValidateBandSet(const EqBand* bands, double nyquist)
{
    for (int32_t b = 0; b < EQ_BANDS_PER_SET; ++b) {
        const EqBand& band = bands[b];
        if (!band.enabled)
            continue;
        if (band.frequency < 0.0f || band.frequency > nyquist)
            return DESIGN_ABOVE_NYQUIST;
        if (band.gainDb < kMinGainDb || band.gainDb > kMaxGainDb)
            return DESIGN_GAIN_OUT_OF_BOUNDS;
    }
    return DESIGN_OK;
}

int32_t ValidateBandTable(const FilterDesignSpec* spec, SignalFormat format)
{
    const double nyquist = NyquistOf(format);
    const int32_t sets = format.mono ? 1 : EQ_BAND_SETS;
    for (int32_t set = 0; set < sets; ++set) {
        const int32_t code = ValidateBandSet(spec->bands[set], nyquist);
        if (code != DESIGN_OK)
            return code;
    }
    return DESIGN_OK;
}

// Edges are tested in order f1, f2, then f3, f4 for the four-edge styles; an edge exactly at
// Nyquist fails.
bool AnyEdgeAtOrAboveNyquist(const FilterDesignSpec* spec, double nyquist)
{
    const int32_t edges = IsFourEdgeStyle(spec->style) ? 4 : 2;
    const float f[4] = {spec->f1, spec->f2, spec->f3, spec->f4};
    for (int32_t i = 0; i < edges; ++i)
        if (!(f[i] < nyquist))
            return true;
    return false;
}

int32_t ValidateParametric(const FilterDesignSpec* spec, SignalFormat format)
{
    if (spec->style < STYLE_BAND_PASS || spec->style > STYLE_HIGH_PASS)
        return DESIGN_BAD_FILTER_TYPE;
    if (CheckTransitionWidths(spec, format) != 0)
        return DESIGN_FREQUENCIES_TOO_CLOSE;
    if (spec->totalGainDb < kMinGainDb || spec->totalGainDb > kMaxGainDb)
        return DESIGN_GAIN_OUT_OF_BOUNDS;
    if (spec->rejectDb < kMinRejectDb)
        return DESIGN_TOO_MUCH_REJECTION;
    // A filter that neither rejects nor changes the level would leave the sound as it is.
    if (spec->rejectDb == 0.0 && spec->totalGainDb == 0.0)
        return DESIGN_ALL_BANDS_ZERO;
    if (spec->passRippleDb > kMaxRippleDb || spec->passRippleDb < kMinRippleDb)
        return DESIGN_RIPPLE_OUT_OF_BOUNDS;
    const bool fourEdges = IsFourEdgeStyle(spec->style);
    if (fourEdges && !(spec->f1 < spec->f2 && spec->f2 < spec->f3 && spec->f3 < spec->f4))
        return DESIGN_WRONG_ORDER;
    if (AnyEdgeAtOrAboveNyquist(spec, NyquistOf(format)))
        return DESIGN_ABOVE_NYQUIST;
    if (!fourEdges && !(spec->f1 < spec->f2))
        return DESIGN_WRONG_ORDER;
    return DESIGN_OK;
}

// One transition band from `lower` to `upper`: the relative test divides by the lower edge, so
// a lower edge of 0 Hz passes it whenever the upper edge is above 0.
bool RelativeWidthTooSmall(double lower, double upper)
{
    return (upper - lower) / lower < kMinRelativeWidth;
}

}  // namespace

int32_t ValidateDesignSpec(const FilterDesignSpec* spec, SignalFormat format)
{
    if (spec->channelSelect < 0 || spec->channelSelect > 2)
        return DESIGN_BAD_CHANNEL;
    if (spec->mainType == DESIGN_EQ_CURVE)
        return ValidateBandTable(spec, format);
    if (spec->mainType == DESIGN_PARAMETRIC)
        return ValidateParametric(spec, format);
    return DESIGN_OK;
}

int32_t CheckTransitionWidths(const FilterDesignSpec* spec, SignalFormat format)
{
    const double f1 = spec->f1, f2 = spec->f2, f3 = spec->f3, f4 = spec->f4;
    bool tooNarrow = RelativeWidthTooSmall(f1, f2);
    double narrowest = fabs(f2 - f1);
    if (IsFourEdgeStyle(spec->style)) {
        tooNarrow |= RelativeWidthTooSmall(f3, f4);
        narrowest = fmin(narrowest, fabs(f4 - f3));
    }
    tooNarrow |= narrowest <= kMinAbsoluteWidthHz;
    return tooNarrow ? -1 : 0;
}
