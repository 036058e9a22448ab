// The kernel's arithmetic is fixed to the bit: every sum and product below is the one the
// formulas name, in their order. What is free is how the loop is organised, and that is where the
// speed comes from: the filter is specialised for its shape (how many bands, which shelf forms),
// so each section's memory and coefficients stay in locals for the whole block and the frame loop
// has no tests of its own; the zeroing of tiny memories and the output clamp are selects, not
// branches.
#include "biquad_kernel.h"

#include <math.h>

#include <algorithm>

namespace {

// Memories strictly between -0.01 and 0.01 are stored as 0: a decaying filter comes to rest
// instead of running on in ever smaller (and, at the end, denormal) numbers.
inline double Quieted(double value)
{
    return fabs(value) < 0.01 ? 0.0 : value;
}

inline int16_t ToSample(double value)
{
    // Clamping before truncation gives the same as truncating and then clamping for every
    // finite value; in this order a NaN comes out as -32768 instead of undefined.
    const double clamped = std::min(32767.0, std::max(-32768.0, value));
    return static_cast<int16_t>(static_cast<int32_t>(clamped));
}

struct BandState {
    double y1, y2, a1, a2, b0, g;
};

struct StageState {
    double w1, w2, a1, a2, b, d, e;
};

inline BandState LoadBand(const BandCoefficients& c)
{
    return {c.y1, c.y2, c.a1, c.a2, c.b0, c.g};
}

inline void StoreBand(const BandState& s, BandCoefficients* c)
{
    c->y1 = s.y1;
    c->y2 = s.y2;
}

inline StageState LoadStage(const ShelfCoefficients& c, bool high)
{
    return {c.w1, c.w2, c.a1, c.a2, high ? c.bHigh : c.bLow, c.d, c.e};
}

inline void StoreStage(const StageState& s, ShelfCoefficients* c)
{
    c->w1 = s.w1;
    c->w2 = s.w2;
}

inline double RunBand(double v, BandState& s)
{
    const double y = s.b0 * v + s.a1 * s.y1 - s.a2 * s.y2;
    const double out = v + s.g * (y - s.y1);
    s.y2 = s.y1;
    s.y1 = Quieted(y);
    return out;
}

enum class LowForm { Off, Boost, Cut };

template <LowForm Form>
inline double RunLowStage(double v, StageState& s)
{
    const double w = Quieted(s.b * v + s.a1 * s.w1 - s.a2 * s.w2);
    const double out = Form == LowForm::Boost ? s.d * v + s.e * w : s.d * v + s.e * (v - w);
    s.w2 = s.w1;
    s.w1 = w;
    return out;
}

inline double RunHighStage(double v, StageState& s)
{
    const double w = Quieted(s.b * v + s.a1 * s.w1 - s.a2 * s.w2);
    const double out = s.d * v + s.e * (w - 2.0 * s.w1 + s.w2);
    s.w2 = s.w1;
    s.w1 = w;
    return out;
}

template <int Bands, LowForm Low, bool High>
void RunFrames(int16_t* samples, int32_t stride, const OutputMix& mix, BandSection* bands, ShelfSection* lowShelf,
               ShelfSection* highShelf, int32_t frames)
{
    BandState band[Bands > 0 ? Bands : 1];
    for (int k = 0; k < Bands; ++k) band[k] = LoadBand(bands[k].coefficients);
    StageState low[2], high[2];
    if (Low != LowForm::Off) {
        low[0] = LoadStage(lowShelf->first, false);
        low[1] = LoadStage(lowShelf->second, false);
    }
    if (High) {
        high[0] = LoadStage(highShelf->first, true);
        high[1] = LoadStage(highShelf->second, true);
    }
    const double wet = mix.wet, dry = mix.dry;

    int16_t* sample = samples;
    for (int32_t n = 0; n < frames; ++n, sample += stride) {
        const double x = *sample;
        double v = x;
        for (int k = 0; k < Bands; ++k) v = RunBand(v, band[k]);
        if (Low != LowForm::Off) {
            v = RunLowStage<Low>(v, low[0]);
            v = RunLowStage<Low>(v, low[1]);
        }
        if (High) {
            v = RunHighStage(v, high[0]);
            v = RunHighStage(v, high[1]);
        }
        *sample = ToSample(wet * v + dry * x);
    }

    for (int k = 0; k < Bands; ++k) StoreBand(band[k], &bands[k].coefficients);
    if (Low != LowForm::Off) {
        StoreStage(low[0], &lowShelf->first);
        StoreStage(low[1], &lowShelf->second);
    }
    if (High) {
        StoreStage(high[0], &highShelf->first);
        StoreStage(high[1], &highShelf->second);
    }
}

using FrameRunner = void (*)(int16_t*, int32_t, const OutputMix&, BandSection*, ShelfSection*, ShelfSection*, int32_t);

template <int Bands, LowForm Low>
FrameRunner RunnerForHigh(bool high)
{
    return high ? RunFrames<Bands, Low, true> : RunFrames<Bands, Low, false>;
}

template <int Bands>
FrameRunner RunnerForShelves(LowForm low, bool high)
{
    switch (low) {
    case LowForm::Off: return RunnerForHigh<Bands, LowForm::Off>(high);
    case LowForm::Boost: return RunnerForHigh<Bands, LowForm::Boost>(high);
    default: return RunnerForHigh<Bands, LowForm::Cut>(high);
    }
}

FrameRunner RunnerFor(int bands, LowForm low, bool high)
{
    switch (bands) {
    case 0: return RunnerForShelves<0>(low, high);
    case 1: return RunnerForShelves<1>(low, high);
    case 2: return RunnerForShelves<2>(low, high);
    case 3: return RunnerForShelves<3>(low, high);
    default: return RunnerForShelves<4>(low, high);
    }
}

int LeadingActiveBands(const BandSection* bands)
{
    int count = 0;
    while (count < PARAGRAPHIC_BAND_COUNT && bands[count].active != 0) ++count;
    return count;
}

LowForm LowFormOf(ShelfKind kind)
{
    if (kind == ShelfOff) return LowForm::Off;
    return kind == ShelfBoost ? LowForm::Boost : LowForm::Cut;
}

}  // namespace

void FilterFrames(int16_t* samples, int32_t stride, const OutputMix* mix, BandSection* bands, ShelfSection* lowShelf,
                  ShelfSection* highShelf, int32_t frames)
{
    if (frames <= 0) return;
    const FrameRunner run = RunnerFor(LeadingActiveBands(bands), LowFormOf(lowShelf->kind), highShelf->kind != ShelfOff);
    run(samples, stride, *mix, bands, lowShelf, highShelf, frames);
}

void RunHighShelfStage(double* value, ShelfCoefficients* stage)
{
    StageState state = LoadStage(*stage, true);
    *value = RunHighStage(*value, state);
    StoreStage(state, stage);
}
