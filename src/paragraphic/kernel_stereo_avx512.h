// Both channels of a stereo block in 512-bit AVX-512 registers, where the processor has them: all
// the bands share one register and all the shelf stages another, each section with both
// channels (lane 2p + c: slot p's channel c). The bands' slots are the bands in order; the
// shelves' slots the two low-shelf stages, then the two high-shelf stages. A slot that the
// filter does not use computes zeros, and nothing of it is kept.
//
// The sections run skewed as in kernel_stereo_wide.h, kLag (3) steps apart: in step t, the
// section at place k of the chain works on frame t - kLag k and takes the output that the section
// before it gave kLag steps earlier. A step then waits only for the recurrences of the step before
// (each section's memories, one chain's latency), never for a whole section's formula, and a
// frame's work is two registers' formulas, not four: with every section in use a frame costs
// about 1.2 times what one section's recurrence alone costs (bench/paragraphic_kernel_bench).
//
// The shelves' formulas differ by slot only in their last terms: a lane mask picks each slot's
// own. In the first and last steps of a block, where some sections have no frame yet or any more,
// those lanes keep their memories under a mask. Every lane is computed with the operations of the
// scalar formulas in their order (no fused multiply-add), so each channel's samples and memories
// are those of FilterFrames on that channel alone, bit for bit.
#pragma once

#include "base/instruction_encoding.h"

#if defined(ODL_AVX_DISPATCH)

#include "kernel_stereo.h"

namespace paragraphic_kernel {

// Lanes of the slots whose bit is set in `slots` (bit p: slot p, both channels).
constexpr __mmask8 SlotLanes(unsigned slots)
{
    __mmask8 lanes = 0;
    for (int p = 0; p < 4; ++p)
        if (slots & (1u << p))
            lanes = static_cast<__mmask8>(lanes | (3u << (2 * p)));
    return lanes;
}

// All ones in the lanes whose value is stored as 0, strictly between -0.01 and 0.01. For every
// value but a NaN the order of sizes is the order of their bits as integers, and a NaN's bits lie
// above every size, as the comparison leaves a NaN alone: the size's bits less 0.01's are
// negative, shifted to all ones, just where the size is below. (A compare into a mask register
// would make the memories' recurrence longer.)
ODL_AVX512_CODE inline __m512i QuietLanes(__m512d v)
{
    const __m512i size = _mm512_and_si512(_mm512_castpd_si512(v), _mm512_set1_epi64(INT64_MAX));
    return _mm512_srai_epi64(_mm512_sub_epi64(size, _mm512_castpd_si512(_mm512_set1_pd(0.01))), 63);
}

ODL_AVX512_CODE inline __m512d Quieted(__m512d v, __m512i quiet)
{
    return _mm512_castsi512_pd(_mm512_andnot_si512(quiet, _mm512_castpd_si512(v)));
}

// a times the quieted v, without waiting for the quieting: a 0 where v is quieted (the product
// a 0, the very bits of a times 0), a v elsewhere, both worked out beside the quieting.
ODL_AVX512_CODE inline __m512d TimesQuieted(__m512d a, __m512d v, __m512i quiet, __m512d aTimesZero)
{
    const int kFirstWhereSetElseThird = 0xca;
    return _mm512_castsi512_pd(_mm512_ternarylogic_epi64(
        quiet, _mm512_castpd_si512(aTimesZero), _mm512_castpd_si512(_mm512_mul_pd(a, v)), kFirstWhereSetElseThird));
}

// A new memory in the `live` lanes, the old one elsewhere.
template <bool Guarded>
ODL_AVX512_CODE inline __m512d Kept(__m512d old, __m512d value, __mmask8 live)
{
    return Guarded ? _mm512_mask_mov_pd(old, live, value) : value;
}

// Each slot's state of the two channels (null: a slot not in use).
template <typename State>
using SlotStates = State* [4][2];

// One field of the slots' states as a register (zeros where a slot is not in use), and back.
template <typename State>
ODL_AVX512_CODE inline __m512d GatherSlots(const SlotStates<State>& slots, double State::*field)
{
    double lanes[8];
    for (int p = 0; p < 4; ++p)
        for (int c = 0; c < 2; ++c)
            lanes[2 * p + c] = slots[p][c] != nullptr ? slots[p][c]->*field : 0.0;
    return _mm512_loadu_pd(lanes);
}

template <typename State>
ODL_AVX512_CODE inline void ScatterSlots(__m512d value, const SlotStates<State>& slots, double State::*field)
{
    double lanes[8];
    _mm512_storeu_pd(lanes, value);
    for (int p = 0; p < 4; ++p)
        for (int c = 0; c < 2; ++c)
            if (slots[p][c] != nullptr)
                slots[p][c]->*field = lanes[2 * p + c];
}

// A section's two memories (m1 the last value, m2 the one before) and the coefficients of their
// terms, for every lane. The recurrence runs m1 to a1 m1 to the new value and back: a1 m1 is
// worked out beside m1 (TimesQuieted), so that it waits for the product, not also for the
// quieting.
template <typename State>
struct OctetMemories {
    using Field = double State::*;
    __m512d m1, m2, a1, a2;
    __m512d a1m1, a1Zero;

    ODL_AVX512_CODE OctetMemories(const SlotStates<State>& s, Field first, Field second)
        : m1(GatherSlots(s, first)), m2(GatherSlots(s, second)), a1(GatherSlots(s, &State::a1)),
          a2(GatherSlots(s, &State::a2)), a1m1(_mm512_mul_pd(a1, m1)), a1Zero(_mm512_mul_pd(a1, _mm512_setzero_pd()))
    {
    }

    ODL_AVX512_CODE void Store(const SlotStates<State>& s, Field first, Field second) const
    {
        ScatterSlots(m1, s, first);
        ScatterSlots(m2, s, second);
    }

    // The new value before quieting: input + a1 m1 - a2 m2.
    ODL_AVX512_CODE __m512d Next(__m512d input) const
    {
        return _mm512_sub_pd(_mm512_add_pd(input, a1m1), _mm512_mul_pd(a2, m2));
    }

    // m2 becomes m1, m1 the quieted value (in the live lanes).
    template <bool Guarded>
    ODL_AVX512_CODE void Advance(__m512d value, __m512i quiet, __mmask8 live)
    {
        m2 = Kept<Guarded>(m2, m1, live);
        m1 = Kept<Guarded>(m1, Quieted(value, quiet), live);
        a1m1 = Kept<Guarded>(a1m1, TimesQuieted(a1, value, quiet, a1Zero), live);
    }
};

// The bands, both channels: RunBand in each lane (m1, m2: y1, y2).
struct BandOctet {
    OctetMemories<BandState> y;
    __m512d b0, g;

    ODL_AVX512_CODE explicit BandOctet(const SlotStates<BandState>& s)
        : y(s, &BandState::y1, &BandState::y2), b0(GatherSlots(s, &BandState::b0)), g(GatherSlots(s, &BandState::g))
    {
    }

    ODL_AVX512_CODE void Store(const SlotStates<BandState>& s) const { y.Store(s, &BandState::y1, &BandState::y2); }

    template <bool Guarded>
    ODL_AVX512_CODE __m512d Run(__m512d v, __mmask8 live)
    {
        const __m512d value = y.Next(_mm512_mul_pd(b0, v));
        const __m512d out = _mm512_add_pd(v, _mm512_mul_pd(g, _mm512_sub_pd(value, y.m1)));
        y.Advance<Guarded>(value, QuietLanes(value), live);
        return out;
    }
};

// The shelf stages, both channels: RunLowStage in the low slots (of form Low), RunHighStage in
// the high ones (m1, m2: w1, w2).
template <LowForm Low, bool High>
struct ShelfOctet {
    static constexpr __mmask8 kLowLanes = SlotLanes(0x3);
    static constexpr __mmask8 kHighLanes = SlotLanes(0xc);

    OctetMemories<StageState> w;
    __m512d b, d, e;

    ODL_AVX512_CODE explicit ShelfOctet(const SlotStates<StageState>& s)
        : w(s, &StageState::w1, &StageState::w2), b(GatherSlots(s, &StageState::b)), d(GatherSlots(s, &StageState::d)),
          e(GatherSlots(s, &StageState::e))
    {
    }

    ODL_AVX512_CODE void Store(const SlotStates<StageState>& s) const { w.Store(s, &StageState::w1, &StageState::w2); }

    template <bool Guarded>
    ODL_AVX512_CODE __m512d Run(__m512d v, __mmask8 live)
    {
        const __m512d raw = w.Next(_mm512_mul_pd(b, v));
        const __m512i quiet = QuietLanes(raw);
        const __m512d value = Quieted(raw, quiet);
        // The last term: boost w, cut v - w, high w - 2 w1 + w2.
        __m512d part = value;
        if constexpr (Low == LowForm::Cut)
            part = _mm512_mask_sub_pd(part, kLowLanes, v, value);
        if constexpr (High) {
            part = _mm512_mask_sub_pd(part, kHighLanes, value, _mm512_mul_pd(_mm512_set1_pd(2.0), w.m1));
            part = _mm512_mask_add_pd(part, kHighLanes, part, w.m2);
        }
        const __m512d out = _mm512_add_pd(_mm512_mul_pd(d, v), _mm512_mul_pd(e, part));
        w.Advance<Guarded>(raw, quiet, live);
        return out;
    }
};

// Eight lane numbers of a permutation (bit 3: of its second source).
struct LaneIndex {
    long long lane[8];
};

// Four interleaved stereo frames as doubles, and back (as StoreFrame, four times).
ODL_AVX512_CODE inline __m512d LoadFourFrames(const int16_t* frames)
{
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frames));
    return _mm512_cvtepi32_pd(_mm256_cvtepi16_epi32(words));
}

ODL_AVX512_CODE inline void StoreFourFrames(__m512d values, int16_t* frames)
{
    const __m512d clamped = _mm512_min_pd(_mm512_max_pd(values, _mm512_set1_pd(-32768.0)), _mm512_set1_pd(32767.0));
    const __m128i words = _mm256_cvtepi32_epi16(_mm512_cvttpd_epi32(clamped));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(frames), words);
}

// The whole run of one filter shape over `frames` interleaved stereo frames.
template <int Bands, LowForm Low, bool High>
class OctetStereoRun {
    using Chain = SectionChain<Bands, Low, High>;
    static constexpr int kLowStages = Chain::kLowStages;
    static constexpr int kStages = Chain::kStages;
    static constexpr bool kHasBands = Bands > 0;
    static constexpr bool kHasShelves = kStages > Bands;
    // Steps between a section and the next.
    static constexpr int kLag = 3;
    // The last section's offset: the frame that leaves it in step t is t - kDepth.
    static constexpr int kDepth = kLag * (kStages - 1);
    // Frames that come in, and go out, with one conversion.
    static constexpr int kGroup = 4;

    // The place in the chain of each slot of the shelves' register (-1: not in use).
    static constexpr int ShelfPlace(int slot)
    {
        if (slot < 2)
            return Low != LowForm::Off ? Bands + slot : -1;
        return High ? Bands + kLowStages + slot - 2 : -1;
    }
    static constexpr int BandPlace(int slot) { return slot < Bands ? slot : -1; }
    // The slot of the section at place k, in the bands' register below Bands, else the shelves'.
    static constexpr int SlotOf(int place)
    {
        if (place < Bands)
            return place;
        return place - Bands < kLowStages ? place - Bands : place - Bands - kLowStages + 2;
    }
    static constexpr __mmask8 kBandLanes = SlotLanes((1u << Bands) - 1);
    static constexpr __mmask8 kShelfLanes = SlotLanes((Low != LowForm::Off ? 0x3u : 0u) | (High ? 0xcu : 0u));

    // Each slot of the bands' register takes the output of the band before from its own register
    // (the second source), the first one the frame x of lanes 2 j and 2 j + 1 of the first.
    static constexpr LaneIndex BandInput(int j)
    {
        LaneIndex index{};
        for (int c = 0; c < 2; ++c) {
            index.lane[c] = 2 * j + c;
            for (int p = 1; p < 4; ++p)
                index.lane[2 * p + c] = 8 + 2 * (p - 1) + c;
        }
        return index;
    }
    // Each slot of the shelves' register takes the output of the section before: a band's (or,
    // without bands, the frame x in lanes 2 j and 2 j + 1) from the first source, a stage's from
    // the second.
    static constexpr LaneIndex ShelfInput(int j)
    {
        LaneIndex index{};
        for (int slot = 0; slot < 4; ++slot) {
            const int before = ShelfPlace(slot) - 1;
            for (int c = 0; c < 2; ++c) {
                long long lane = 0;
                if (ShelfPlace(slot) < 0)
                    lane = 0;
                else if (before < 0)
                    lane = 2 * j + c;
                else if (before < Bands)
                    lane = 2 * SlotOf(before) + c;
                else
                    lane = 8 + 2 * SlotOf(before) + c;
                index.lane[2 * slot + c] = lane;
            }
        }
        return index;
    }
    // Every pair of lanes from the last section's: the filtered frame.
    static constexpr LaneIndex FinalOutput()
    {
        LaneIndex index{};
        for (int lane = 0; lane < 8; ++lane)
            index.lane[lane] = 2 * SlotOf(kStages - 1) + lane % 2;
        return index;
    }

    static constexpr LaneIndex kBandInput[kGroup] = {BandInput(0), BandInput(1), BandInput(2), BandInput(3)};
    static constexpr LaneIndex kShelfInput[kGroup] = {ShelfInput(0), ShelfInput(1), ShelfInput(2), ShelfInput(3)};
    static constexpr LaneIndex kFinalOutput = FinalOutput();

public:
    ODL_AVX512_CODE OctetStereoRun(Chain& first, Chain& second, int16_t* samples, const OutputMix& mix, int32_t frames)
        : samples_(samples), wet_(mix.wet), dry_(mix.dry), frames_(frames), dryOff_(mix.dry == 0.0)
    {
        for (int p = 0; p < 4; ++p) {
            Chain* chains[2] = {&first, &second};
            for (int c = 0; c < 2; ++c) {
                bandSlots_[p][c] = BandPlace(p) >= 0 ? &chains[c]->band[p] : nullptr;
                const int place = ShelfPlace(p);
                shelfSlots_[p][c] = place < 0 ? nullptr : p < 2 ? &chains[c]->low[p] : &chains[c]->high[p - 2];
            }
        }
    }

    // Every step, then the memories back into the chains.
    ODL_AVX512_CODE void Run()
    {
        BandOctet bands(bandSlots_);
        ShelfOctet<Low, High> shelves(shelfSlots_);
        Units units{bands, shelves};
        const int32_t steps = frames_ + kDepth;
        int32_t t = 0;
        for (; t < kDepth && t < steps; ++t)
            Step<true>(units, t);
        if (dryOff_)
            Steady<true>(units, t);
        else
            Steady<false>(units, t);
        for (; t < steps; ++t)
            Step<true>(units, t);
        bands.Store(bandSlots_);
        shelves.Store(shelfSlots_);
    }

private:
    struct Units {
        BandOctet& bands;
        ShelfOctet<Low, High>& shelves;
    };

    int16_t* FrameAt(int32_t frame) const { return samples_ + 2 * static_cast<intptr_t>(frame); }

    ODL_AVX512_CODE bool InBlock(int32_t frame) const { return frame >= 0 && frame < frames_; }

    // Lanes of the slots whose section has a frame in step t.
    template <int (*Place)(int)>
    ODL_AVX512_CODE __mmask8 Live(int32_t t) const
    {
        unsigned slots = 0;
        for (int p = 0; p < 4; ++p)
            if (Place(p) >= 0 && InBlock(t - kLag * Place(p)))
                slots |= 1u << p;
        return SlotLanes(slots);
    }

    ODL_AVX512_CODE static __m512d Permuted(__m512d first, const LaneIndex& index, __m512d second, __mmask8 used)
    {
        return _mm512_maskz_permutex2var_pd(used, first, _mm512_loadu_si512(index.lane), second);
    }

    // One step with the frame x in lanes 2 J and 2 J + 1 of `x`: each register's input from the
    // outputs of kLag steps before, then the sections.
    template <bool Guarded, int J>
    ODL_AVX512_CODE void RunUnits(Units& units, __m512d x, int32_t t)
    {
        const __m512d band = before_[kLag - 1][0], shelf = before_[kLag - 1][1];
        __m512d bandIn = _mm512_setzero_pd(), shelfIn = _mm512_setzero_pd();
        if constexpr (kHasBands)
            bandIn = Permuted(x, kBandInput[J], band, kBandLanes);
        if constexpr (kHasShelves)
            shelfIn = Permuted(kHasBands ? band : x, kShelfInput[J], shelf, kShelfLanes);
        for (int older = kLag - 1; older > 0; --older) {
            before_[older][0] = before_[older - 1][0];
            before_[older][1] = before_[older - 1][1];
        }
        if constexpr (kHasBands)
            before_[0][0] = units.bands.template Run<Guarded>(bandIn, Guarded ? Live<BandPlace>(t) : kBandLanes);
        if constexpr (kHasShelves)
            before_[0][1] = units.shelves.template Run<Guarded>(shelfIn, Guarded ? Live<ShelfPlace>(t) : kShelfLanes);
    }

    // The last section's output of the step just run, in every pair of lanes.
    ODL_AVX512_CODE __m512d Filtered() const
    {
        return _mm512_permutexvar_pd(_mm512_loadu_si512(kFinalOutput.lane), before_[0][kStages > Bands ? 1 : 0]);
    }

    // Step t + J of a group, its filtered frame into lanes 2 J and 2 J + 1 of `filtered`.
    template <int J>
    ODL_AVX512_CODE void GroupStep(Units& units, __m512d x, int32_t t, __m512d& filtered)
    {
        RunUnits<false, J>(units, x, t + J);
        filtered = _mm512_mask_mov_pd(filtered, SlotLanes(1u << J), Filtered());
    }

    // The steps from t on where every section has its frame, four at a time: their frames come in
    // and go out in one conversion each. DryOff: the dry factor is zero, and its term is left out.
    // wet v + 0 x is wet v but for the sign of a zero, and every zero becomes the sample 0: the
    // samples are the same.
    template <bool DryOff>
    ODL_AVX512_CODE void Steady(Units& units, int32_t& t)
    {
        for (; t + kGroup <= frames_; t += kGroup) {
            const __m512d x = LoadFourFrames(FrameAt(t));
            __m512d filtered = _mm512_setzero_pd();
            GroupStep<0>(units, x, t, filtered);
            GroupStep<1>(units, x, t, filtered);
            GroupStep<2>(units, x, t, filtered);
            GroupStep<3>(units, x, t, filtered);
            int16_t* at = FrameAt(t - kDepth);
            const __m512d wet = _mm512_mul_pd(_mm512_set1_pd(wet_), filtered);
            StoreFourFrames(DryOff ? wet : _mm512_add_pd(wet, _mm512_mul_pd(_mm512_set1_pd(dry_), LoadFourFrames(at))),
                            at);
        }
        for (; t < frames_; ++t)
            Step<false, DryOff>(units, t);
    }

    template <bool Guarded, bool DryOff = false>
    ODL_AVX512_CODE void Step(Units& units, int32_t t)
    {
        const __m128d frame = !Guarded || t < frames_ ? LoadFrame(FrameAt(t)) : _mm_setzero_pd();
        RunUnits<Guarded, 0>(units, _mm512_castpd128_pd512(frame), t);
        const int32_t done = t - kDepth;
        if (!Guarded || InBlock(done)) {
            int16_t* at = FrameAt(done);
            const __m128d wet = _mm_mul_pd(_mm_set1_pd(wet_), _mm512_castpd512_pd128(Filtered()));
            StoreFrame(DryOff ? wet : _mm_add_pd(wet, _mm_mul_pd(_mm_set1_pd(dry_), LoadFrame(at))), at);
        }
    }

    int16_t* samples_;
    double wet_, dry_;
    int32_t frames_;
    bool dryOff_;
    SlotStates<BandState> bandSlots_;
    SlotStates<StageState> shelfSlots_;
    // before_[k]: the bands' and the shelves' outputs of k steps before the coming one.
    __m512d before_[kLag][2] = {};
};

}  // namespace paragraphic_kernel

#endif
