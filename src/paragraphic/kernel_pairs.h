// The kernel's steady state on SSE2: neighbouring sections of one kind share a register, one in
// each lane. Lanes are computed independently with the same IEEE operations as the scalar
// formulas (no fused multiply-add), so the results are the scalar ones bit for bit; the pairing
// halves the instructions per frame.
//
// The sections run skewed (section k works on frame t - k in step t), so the two sections of a
// pair work on neighbouring frames and every pair of one step is independent of the others. A
// pair's input is the output of the section before its first one in the previous step and the
// previous output of its own first section: one shuffle of the previous step's outputs.
#pragma once

#include "base/instruction_encoding.h"

#include <utility>

#include "kernel_sections.h"

namespace paragraphic_kernel {

inline double FirstLane(__m128d v)
{
    return _mm_cvtsd_f64(v);
}

inline double SecondLane(__m128d v)
{
    return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
}

inline __m128d Lanes(double first, double second)
{
    return _mm_set_pd(second, first);
}

// Both lanes stored as 0 where strictly between -0.01 and 0.01 (Quieted, lane by lane).
inline __m128d QuietedPair(__m128d v)
{
    const __m128d size = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
    return _mm_andnot_pd(_mm_cmplt_pd(size, _mm_set1_pd(0.01)), v);
}

struct BandPair {
    __m128d y1, y2, a1, a2, b0, g;

    BandPair(const BandState& a, const BandState& b)
        : y1(Lanes(a.y1, b.y1)), y2(Lanes(a.y2, b.y2)), a1(Lanes(a.a1, b.a1)), a2(Lanes(a.a2, b.a2)),
          b0(Lanes(a.b0, b.b0)), g(Lanes(a.g, b.g))
    {
    }

    void Unpair(BandState* a, BandState* b) const
    {
        a->y1 = FirstLane(y1);
        a->y2 = FirstLane(y2);
        b->y1 = SecondLane(y1);
        b->y2 = SecondLane(y2);
    }

    // RunBand in each lane.
    __m128d Run(__m128d v)
    {
        const __m128d y = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(b0, v), _mm_mul_pd(a1, y1)), _mm_mul_pd(a2, y2));
        const __m128d out = _mm_add_pd(v, _mm_mul_pd(g, _mm_sub_pd(y, y1)));
        y2 = y1;
        y1 = QuietedPair(y);
        return out;
    }
};

struct StagePair {
    __m128d w1, w2, a1, a2, b, d, e;

    StagePair(const StageState& first, const StageState& second)
        : w1(Lanes(first.w1, second.w1)), w2(Lanes(first.w2, second.w2)), a1(Lanes(first.a1, second.a1)),
          a2(Lanes(first.a2, second.a2)), b(Lanes(first.b, second.b)), d(Lanes(first.d, second.d)),
          e(Lanes(first.e, second.e))
    {
    }

    void Unpair(StageState* first, StageState* second) const
    {
        first->w1 = FirstLane(w1);
        first->w2 = FirstLane(w2);
        second->w1 = SecondLane(w1);
        second->w2 = SecondLane(w2);
    }

    __m128d Filtered(__m128d v)
    {
        const __m128d w = QuietedPair(_mm_sub_pd(_mm_add_pd(_mm_mul_pd(b, v), _mm_mul_pd(a1, w1)), _mm_mul_pd(a2, w2)));
        return w;
    }

    // RunLowStage in each lane.
    template <LowForm Form>
    __m128d RunLow(__m128d v)
    {
        const __m128d w = Filtered(v);
        const __m128d part = Form == LowForm::Boost ? w : _mm_sub_pd(v, w);
        const __m128d out = _mm_add_pd(_mm_mul_pd(d, v), _mm_mul_pd(e, part));
        w2 = w1;
        w1 = w;
        return out;
    }

    // RunHighStage in each lane.
    __m128d RunHigh(__m128d v)
    {
        const __m128d w = Filtered(v);
        const __m128d difference = _mm_add_pd(_mm_sub_pd(w, _mm_mul_pd(_mm_set1_pd(2.0), w1)), w2);
        const __m128d out = _mm_add_pd(_mm_mul_pd(d, v), _mm_mul_pd(e, difference));
        w2 = w1;
        w1 = w;
        return out;
    }
};

// The units of one filter shape, in section order: band pairs, the odd band (alone, in the scalar
// formula), the low-shelf pair, the high-shelf pair. A unit's output register holds its last
// section's output in the second lane (a lone band's in both).
template <int Bands, LowForm Low, bool High>
class PairedChain {
    using Chain = SectionChain<Bands, Low, High>;
    static constexpr int kBandPairs = Bands / 2;
    static constexpr int kOddBands = Bands % 2;
    static constexpr int kLowPairs = Low != LowForm::Off ? 1 : 0;

public:
    static constexpr int kUnits = kBandPairs + kOddBands + kLowPairs + (High ? 1 : 0);

    // From the scalar chain and its values in flight (pending[k] waits to enter section k).
    PairedChain(const Chain& chain, const double* pending)
        : bandPairs_{MakeBandPair(chain, 0), MakeBandPair(chain, 1)}, oddBand_(chain.band[kOddBands ? Bands - 1 : 0]),
          low_(chain.low[0], chain.low[1]), high_(chain.high[0], chain.high[1])
    {
        int section = 0;
        for (int unit = 0; unit < kUnits; ++unit) {
            const int width = UnitWidth(unit);
            previous_[unit] = Lanes(pending[section + 1], pending[section + width]);
            section += width;
        }
    }

    void Unpair(Chain* chain, double* pending) const
    {
        for (int pair = 0; pair < kBandPairs; ++pair)
            bandPairs_[pair].Unpair(&chain->band[2 * pair], &chain->band[2 * pair + 1]);
        if (kOddBands)
            chain->band[Bands - 1] = oddBand_;
        if (kLowPairs)
            low_.Unpair(&chain->low[0], &chain->low[1]);
        if (High)
            high_.Unpair(&chain->high[0], &chain->high[1]);
        int section = 0;
        for (int unit = 0; unit < kUnits; ++unit) {
            const int width = UnitWidth(unit);
            pending[section + 1] = FirstLane(previous_[unit]);
            if (width == 2)
                pending[section + 2] = SecondLane(previous_[unit]);
            section += width;
        }
    }

    // One step: x enters the first section, and the value that has passed every section (of the
    // frame kStages - 1 before x's) comes out.
    double Step(double x)
    {
        __m128d in[kUnits];
        in[0] = _mm_shuffle_pd(_mm_set1_pd(x), previous_[0], 1);
        for (int unit = 1; unit < kUnits; ++unit)
            in[unit] = _mm_shuffle_pd(previous_[unit - 1], previous_[unit], 1);
        RunUnits(in, std::make_index_sequence<kUnits>());
        return SecondLane(previous_[kUnits - 1]);
    }

private:
    static constexpr int UnitWidth(int unit) { return unit >= kBandPairs && unit < kBandPairs + kOddBands ? 1 : 2; }

    static BandPair MakeBandPair(const Chain& chain, int pair)
    {
        const int first = pair < kBandPairs ? 2 * pair : 0;  // unused pairs copy band 0
        return BandPair(chain.band[first], chain.band[first + (pair < kBandPairs ? 1 : 0)]);
    }

    template <int U>
    __m128d RunUnit(__m128d in)
    {
        if constexpr (U < kBandPairs) {
            return bandPairs_[U].Run(in);
        } else if constexpr (U < kBandPairs + kOddBands) {
            return _mm_set1_pd(RunBand(FirstLane(in), oddBand_));
        } else if constexpr (U < kBandPairs + kOddBands + kLowPairs) {
            return low_.template RunLow<Low>(in);
        } else {
            return high_.RunHigh(in);
        }
    }

    template <size_t... U>
    void RunUnits(const __m128d* in, std::index_sequence<U...>)
    {
        ((previous_[U] = RunUnit<static_cast<int>(U)>(in[U])), ...);
    }

    BandPair bandPairs_[2];
    BandState oddBand_;
    StagePair low_, high_;
    __m128d previous_[kUnits > 0 ? kUnits : 1];  // each unit's output of the previous step
};

}  // namespace paragraphic_kernel
