// The four styles as band specifications for the exchange, each with its length estimated
// beforehand: two bands by the low-pass rule of [Herrmann:1973], three by the band-pass rule of
// [Mintzer:1979].
//
// Names:  delta p, delta s the pass and stop deviations; K = delta p / delta s, the stop bands'
//         weight; L1, L2, LK their base-10 logarithms; D and f the two-band rule's D-infinity and
//         f terms, C and g the three-band rule's; width the narrowest transition in cycles per
//         sample.
//
// [Herrmann:1973]  O. Herrmann, L. R. Rabiner, D. S. K. Chan, "Practical design rules for
//                  optimum finite impulse response lowpass digital filters", Bell System
//                  Technical Journal 52(6), July-August 1973, pp. 769-799.
// [Mintzer:1979]   F. Mintzer, B. Liu, "Practical design rules for optimum FIR bandpass digital
//                  filters", IEEE Trans. Acoustics, Speech and Signal Processing 27(2), April
//                  1979, pp. 204-206.

#include "equiripple_styles.h"

#include <math.h>

#include "design_codes.h"
#include "design_state.h"
#include "design_validation.h"
#include "kernel_quantize.h"
#include "remez_design.h"

namespace {

const double kDesignRippleDb = 0.5;
enum { MAX_STYLE_BANDS = 3 };

// Pass and stop bands of a style between the edges 0, f1, f2, [f3, f4,] 0.5.
struct StylePlan {
    int32_t bands;
    bool stop[MAX_STYLE_BANDS];
    // Styles that pass Nyquist need an odd length: an even symmetric filter is zero there.
    bool oddLength;
};

const StylePlan kBandPass = {3, {true, false, true}, false};
const StylePlan kBandReject = {3, {false, true, false}, true};
const StylePlan kLowPass = {2, {false, true}, false};
const StylePlan kHighPass = {2, {true, false}, true};

const StylePlan& PlanOf(int32_t style)
{
    switch (style) {
    case STYLE_BAND_PASS:
        return kBandPass;
    case STYLE_BAND_REJECT:
        return kBandReject;
    case STYLE_LOW_PASS:
        return kLowPass;
    default:
        return kHighPass;
    }
}

struct RippleTargets {
    double passDeviation;  // delta p
    double stopDeviation;  // delta s
    double stopWeight;     // K = delta p / delta s
};

RippleTargets TargetsOf(const FilterDesignSpec* spec)
{
    RippleTargets t;
    t.passDeviation = 1.0 - pow(10.0, -0.025 * spec->passRippleDb);
    t.stopDeviation = pow(10.0, 0.05 * spec->rejectDb);
    t.stopWeight = t.passDeviation / t.stopDeviation;
    return t;
}

double TransitionWidth(const FilterDesignSpec* spec, SignalFormat format)
{
    const double fs = format.sampleRate;
    double width = static_cast<double>(spec->f2) - spec->f1;
    if (IsFourEdgeStyle(spec->style))
        width = fmin(width, static_cast<double>(spec->f4) - spec->f3);
    return width / fs;
}

// The empirical length formulas for two and three bands; both subtract their g * df term.
double RawLengthEstimate(int32_t bands, const RippleTargets& t, double width)
{
    const double L1 = log10(t.passDeviation);
    const double L2 = log10(t.stopDeviation);
    const double LK = log10(t.stopWeight);
    if (bands == 3) {
        const double C =
            L2 * (0.01201 * L1 * L1 + 0.09664 * L1 - 0.51325) - (0.44314 + 0.57054 * L1 - 0.00203 * L1 * L1);
        const double g = -14.6 * LK - 16.9;
        return C / width - g * width + 1;
    }
    const double D = L2 * (0.005309 * L1 * L1 + 0.07114 * L1 - 0.4761) - (0.4278 + 0.5941 * L1 + 0.00266 * L1 * L1);
    const double f = 11.01217 + 0.51244 * LK;
    return D / width - f * width + 1;
}

int32_t TruncateToLength(double raw)
{
    // Far beyond any limit either way; keeps the conversion defined.
    if (raw > 1e9)
        return 1000000000;
    if (raw < -1e9)
        return -1000000000;
    return static_cast<int32_t>(raw);
}

int32_t MakeOddIfNeeded(int32_t n, const StylePlan& plan)
{
    return plan.oddLength && n % 2 == 0 ? n + 1 : n;
}

// The estimate divided by the accuracy, made odd where the style needs it, clamped. A style that
// needs odd lengths is clamped to the largest odd length below the limit.
int32_t ClampLength(int32_t n, const StylePlan& plan)
{
    if (n < gDesignState.minTaps)
        return gDesignState.minTaps;
    if (n > gDesignState.maxTaps)
        return plan.oddLength && gDesignState.maxTaps % 2 == 0 ? gDesignState.maxTaps - 1 : gDesignState.maxTaps;
    return n;
}

int32_t EstimateLength(const FilterDesignSpec* spec, SignalFormat format, const StylePlan& plan, int32_t* length)
{
    const RippleTargets t = TargetsOf(spec);
    const double width = TransitionWidth(spec, format);
    if (!(t.passDeviation * t.stopDeviation > 0.0) || !(width > 0.0))
        return DESIGN_NEGATIVE_DISCRIMINANT;
    // The process entry passes 1, 4 or 15; nothing smaller than 1 divides.
    const int32_t divisor = spec->accuracy >= 1 ? spec->accuracy : 1;
    const int32_t n = TruncateToLength(RawLengthEstimate(plan.bands, t, width)) / divisor;
    *length = ClampLength(MakeOddIfNeeded(n, plan), plan);
    return DESIGN_OK;
}

struct BandSpecification {
    double edges[2 * MAX_STYLE_BANDS];
    double desired[MAX_STYLE_BANDS];
    double weights[MAX_STYLE_BANDS];
};

BandSpecification SpecifyBands(const FilterDesignSpec* spec, SignalFormat format, const StylePlan& plan)
{
    const double fs = format.sampleRate;
    const double stopWeight = TargetsOf(spec).stopWeight;
    BandSpecification bands = {};
    const float inner[4] = {spec->f1, spec->f2, spec->f3, spec->f4};
    const int32_t innerCount = 2 * plan.bands - 2;
    bands.edges[0] = 0.0;
    for (int32_t i = 0; i < innerCount; ++i)
        bands.edges[1 + i] = inner[i] / fs;
    bands.edges[2 * plan.bands - 1] = 0.5;
    for (int32_t b = 0; b < plan.bands; ++b) {
        bands.desired[b] = plan.stop[b] ? 0.0 : 1.0;
        bands.weights[b] = plan.stop[b] ? stopWeight : 1.0;
    }
    return bands;
}

int32_t DesignStyle(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format, const StylePlan& plan)
{
    spec->passRippleDb = kDesignRippleDb;
    kernel->quantBits = KERNEL_QUANT_BITS;
    int32_t n = 0;
    const int32_t estimate = EstimateLength(spec, format, plan, &n);
    if (estimate != DESIGN_OK)
        return estimate;
    if (CheckTransitionWidths(spec, format) != 0)
        return DESIGN_FREQUENCIES_TOO_CLOSE;

    const BandSpecification bands = SpecifyBands(spec, format, plan);
    int32_t status =
        DesignRemezFilter(n, plan.bands, REMEZ_DEFAULT_DENSITY, kernel, bands.edges, bands.desired, bands.weights);
    // One more try about 10 % longer; it is not clamped, so beyond the limit it ends with 18.
    if (status == DESIGN_REMEZ_FAILED) {
        const int32_t retry = MakeOddIfNeeded(n + static_cast<int32_t>(0.1 * n), plan);
        status = DesignRemezFilter(retry, plan.bands, REMEZ_DEFAULT_DENSITY, kernel, bands.edges, bands.desired,
                                   bands.weights);
    }
    if (status != DESIGN_OK)
        return status;
    const float gain = static_cast<float>(DbToLinear(spec->totalGainDb));
    return QuantizeKernel(kernel, gain);
}

}  // namespace

int32_t DesignBandPass(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format)
{
    return DesignStyle(spec, kernel, format, kBandPass);
}

int32_t DesignBandReject(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format)
{
    return DesignStyle(spec, kernel, format, kBandReject);
}

int32_t DesignLowPass(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format)
{
    return DesignStyle(spec, kernel, format, kLowPass);
}

int32_t DesignHighPass(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format)
{
    return DesignStyle(spec, kernel, format, kHighPass);
}

int32_t EquirippleLength(const FilterDesignSpec* spec, SignalFormat format, int32_t* length)
{
    return EstimateLength(spec, format, PlanOf(spec->style), length);
}
