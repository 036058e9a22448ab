// The kernel's sections one at a time: their memories and coefficients in locals, and the
// formulas of each kind of section, operation for operation.
#pragma once

#include <math.h>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "biquad_kernel.h"

namespace paragraphic_kernel {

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

// The sections of one filter shape, with their memories and coefficients in locals.
template <int Bands, LowForm Low, bool High>
struct SectionChain {
    static constexpr int kLowStages = Low != LowForm::Off ? 2 : 0;
    static constexpr int kStages = Bands + kLowStages + (High ? 2 : 0);

    BandState band[Bands > 0 ? Bands : 1] = {};
    StageState low[2] = {}, high[2] = {};

    SectionChain(const BandSection* bands, const ShelfSection* lowShelf, const ShelfSection* highShelf)
    {
        for (int k = 0; k < Bands; ++k)
            band[k] = LoadBand(bands[k].coefficients);
        if (Low != LowForm::Off) {
            low[0] = LoadStage(lowShelf->first, false);
            low[1] = LoadStage(lowShelf->second, false);
        }
        if (High) {
            high[0] = LoadStage(highShelf->first, true);
            high[1] = LoadStage(highShelf->second, true);
        }
    }

    void Store(BandSection* bands, ShelfSection* lowShelf, ShelfSection* highShelf) const
    {
        for (int k = 0; k < Bands; ++k)
            StoreBand(band[k], &bands[k].coefficients);
        if (Low != LowForm::Off) {
            StoreStage(low[0], &lowShelf->first);
            StoreStage(low[1], &lowShelf->second);
        }
        if (High) {
            StoreStage(high[0], &highShelf->first);
            StoreStage(high[1], &highShelf->second);
        }
    }

    // Section K of the chain, in the fixed order: bands, low-shelf stages, high-shelf stages.
    template <int K>
    double Step(double v)
    {
        if constexpr (K < Bands)
            return RunBand(v, band[K]);
        else if constexpr (K < Bands + kLowStages)
            return RunLowStage<Low>(v, low[K - Bands]);
        else
            return RunHighStage(v, high[K - Bands - kLowStages]);
    }
};

// One step of a skewed run (section k works on frame t - k in step t) at the start or the end of
// a block, where some sections have no frame yet or any more: only the sections whose frame
// exists run, the last one first, so that each takes the value the one before it left in the
// previous step. pending[k] is the value waiting to enter section k.
template <int kStages, typename Chain, typename Value, size_t... I>
void RunExistingSections(Chain& chain, Value* pending, int32_t t, int32_t frames, std::index_sequence<I...>)
{
    const auto runIfFrameExists = [&](auto section) {
        constexpr int K = decltype(section)::value;
        const int32_t frame = t - K;
        if (frame >= 0 && frame < frames)
            pending[K + 1] = chain.template Step<K>(pending[K]);
    };
    (runIfFrameExists(std::integral_constant<int, kStages - 1 - static_cast<int>(I)>()), ...);
}

template <int kStages, typename Chain, typename Value>
void RunExistingSections(Chain& chain, Value* pending, int32_t t, int32_t frames)
{
    RunExistingSections<kStages>(chain, pending, t, frames, std::make_index_sequence<kStages>());
}

}  // namespace paragraphic_kernel
