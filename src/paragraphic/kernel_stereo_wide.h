// Both channels of a stereo block in 256-bit AVX registers, where the processor has them: two
// sections of one kind share a register, each with both channels (lanes: the first section's
// first and second channel, then the second section's). A step then takes half the instructions
// of kernel_stereo.h, whose 128-bit registers hold one section each.
//
// The sections run skewed, three steps apart: in step t, the section at place k of the chain works
// on frame t - 3k and takes the output that the section before it gave three steps earlier (the
// second section of a register, the first one's: the halves of outputs exchanged). The processor
// tracks registers, not lanes, so each unit's step waits for the whole of its input's: with three
// steps between them, a step waits for the memories' recurrences of the step before rather than
// for a whole section's formula.
//
// In the first and last steps of a block, where some sections have no frame yet or any more,
// those lanes compute on whatever they hold and keep their memories: a mask chooses the old
// memories there. Every lane is computed with the operations of the scalar formulas in their
// order (no fused multiply-add), so each channel's samples and memories are those of FilterFrames
// on that channel alone, bit for bit.
#pragma once

#include "base/instruction_encoding.h"

#if defined(ODL_AVX_DISPATCH)

#include <utility>

#include "kernel_stereo.h"

namespace paragraphic_kernel {

// Lanes 0..3: section k's first and second channel, section k + 1's first and second channel.
ODL_AVX_CODE inline __m256d Quad(double first0, double second0, double first1, double second1)
{
    return _mm256_set_pd(second1, first1, second0, first0);
}

ODL_AVX_CODE inline __m256d Quad(__m128d low, __m128d high)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
}

ODL_AVX_CODE inline __m128d LowHalf(__m256d v)
{
    return _mm256_castpd256_pd128(v);
}

ODL_AVX_CODE inline __m128d HighHalf(__m256d v)
{
    return _mm256_extractf128_pd(v, 1);
}

// The four lanes, in order.
struct QuadLanes {
    double lane[4];

    ODL_AVX_CODE explicit QuadLanes(__m256d v) { _mm256_storeu_pd(lane, v); }
};

// Two interleaved stereo frames as doubles (LoadFrame, twice), and back (StoreFrame, twice).
ODL_AVX_CODE inline __m256d LoadFrames(const int16_t* frames)
{
    const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(frames));
    return _mm256_cvtepi32_pd(_mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16));
}

ODL_AVX_CODE inline void StoreFrames(__m256d values, int16_t* frames)
{
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(values, _mm256_set1_pd(-32768.0)), _mm256_set1_pd(32767.0));
    const __m128i words = _mm256_cvttpd_epi32(clamped);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(frames), _mm_packs_epi32(words, words));
}

// QuietedPair in four lanes (the ordered less-than of cmpltpd).
ODL_AVX_CODE inline __m256d QuietedQuad(__m256d v)
{
    const __m256d size = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
    return _mm256_andnot_pd(_mm256_cmp_pd(size, _mm256_set1_pd(0.01), _CMP_LT_OS), v);
}

// A new memory where the mask's lanes are set (every lane in an unguarded step), the old one
// elsewhere.
template <bool Guarded>
ODL_AVX_CODE inline __m256d Updated(__m256d old, __m256d value, __m256d mask)
{
    return Guarded ? _mm256_blendv_pd(old, value, mask) : value;
}

// The states of a register's lanes, in lane order.
template <typename State>
using LaneStates = State* const[4];

// One memory or coefficient of the four states as a register's lanes, and back.
template <typename State>
ODL_AVX_CODE inline __m256d Gather(const LaneStates<const State>& states, double State::*field)
{
    return Quad(states[0]->*field, states[1]->*field, states[2]->*field, states[3]->*field);
}

template <typename State>
ODL_AVX_CODE inline void Scatter(__m256d value, const LaneStates<State>& states, double State::*field)
{
    const QuadLanes lanes(value);
    for (int lane = 0; lane < 4; ++lane)
        states[lane]->*field = lanes.lane[lane];
}

// Two band sections of both channels (a lone band: the second one all zeros, and fed zeros).
struct BandQuad {
    __m256d y1, y2, a1, a2, b0, g;

    ODL_AVX_CODE explicit BandQuad(const LaneStates<const BandState>& s)
        : y1(Gather(s, &BandState::y1)), y2(Gather(s, &BandState::y2)), a1(Gather(s, &BandState::a1)),
          a2(Gather(s, &BandState::a2)), b0(Gather(s, &BandState::b0)), g(Gather(s, &BandState::g))
    {
    }

    ODL_AVX_CODE void Store(const LaneStates<BandState>& s) const
    {
        Scatter(y1, s, &BandState::y1);
        Scatter(y2, s, &BandState::y2);
    }

    // RunBand in each lane.
    template <bool Guarded>
    ODL_AVX_CODE __m256d Run(__m256d v, __m256d mask)
    {
        const __m256d y =
            _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(b0, v), _mm256_mul_pd(a1, y1)), _mm256_mul_pd(a2, y2));
        const __m256d out = _mm256_add_pd(v, _mm256_mul_pd(g, _mm256_sub_pd(y, y1)));
        y2 = Updated<Guarded>(y2, y1, mask);
        y1 = Updated<Guarded>(y1, QuietedQuad(y), mask);
        return out;
    }
};

// The two stages of a shelf, both channels.
struct StageQuad {
    __m256d w1, w2, a1, a2, b, d, e;

    ODL_AVX_CODE explicit StageQuad(const LaneStates<const StageState>& s)
        : w1(Gather(s, &StageState::w1)), w2(Gather(s, &StageState::w2)), a1(Gather(s, &StageState::a1)),
          a2(Gather(s, &StageState::a2)), b(Gather(s, &StageState::b)), d(Gather(s, &StageState::d)),
          e(Gather(s, &StageState::e))
    {
    }

    ODL_AVX_CODE void Store(const LaneStates<StageState>& s) const
    {
        Scatter(w1, s, &StageState::w1);
        Scatter(w2, s, &StageState::w2);
    }

    // RunLowStage (Low) or RunHighStage in each lane.
    template <bool Guarded, bool HighStage, LowForm Form>
    ODL_AVX_CODE __m256d Run(__m256d v, __m256d mask)
    {
        const __m256d w = QuietedQuad(
            _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(b, v), _mm256_mul_pd(a1, w1)), _mm256_mul_pd(a2, w2)));
        __m256d part;
        if constexpr (HighStage)
            part = _mm256_add_pd(_mm256_sub_pd(w, _mm256_mul_pd(_mm256_set1_pd(2.0), w1)), w2);
        else
            part = Form == LowForm::Boost ? w : _mm256_sub_pd(v, w);
        const __m256d out = _mm256_add_pd(_mm256_mul_pd(d, v), _mm256_mul_pd(e, part));
        w2 = Updated<Guarded>(w2, w1, mask);
        w1 = Updated<Guarded>(w1, w, mask);
        return out;
    }
};

// The whole run of one filter shape over `frames` interleaved stereo frames. Units, in section
// order: band quads, the lone band, the low-shelf quad, the high-shelf quad.
template <int Bands, LowForm Low, bool High>
class WideStereoRun {
    using Chain = SectionChain<Bands, Low, High>;
    static constexpr int kBandQuads = Bands / 2;
    static constexpr int kOddBands = Bands % 2;
    static constexpr int kLowQuads = Low != LowForm::Off ? 1 : 0;
    static constexpr int kUnits = kBandQuads + kOddBands + kLowQuads + (High ? 1 : 0);

public:
    ODL_AVX_CODE WideStereoRun(Chain& first, Chain& second, int16_t* samples, const OutputMix& mix, int32_t frames)
        : first_(first), second_(second), samples_(samples), wet_(_mm_set1_pd(mix.wet)), dry_(_mm_set1_pd(mix.dry)),
          frames_(frames), dryOff_(mix.dry == 0.0), bands_{MakeBandQuad(0), MakeBandQuad(1), MakeLoneBand()},
          low_({&first.low[0], &second.low[0], &first.low[1], &second.low[1]}),
          high_({&first.high[0], &second.high[0], &first.high[1], &second.high[1]})
    {
    }

    // Every step, then the memories back into the chains.
    ODL_AVX_CODE void Run()
    {
        const int32_t steps = frames_ + kDepth;
        int32_t t = 0;
        for (; t < kDepth && t < steps; ++t)
            Step<true>(t);
        if (dryOff_)
            Steady<true>(t);
        else
            Steady<false>(t);
        for (; t < steps; ++t)
            Step<true>(t);
        Store();
    }

private:
    // Steps between a section and the next: a section takes the output that the one before it
    // gave kLag steps earlier, so that a step waits only for the recurrences of the step before
    // (each section's memories), never for a whole section's formula.
    static constexpr int kLag = 3;
    static constexpr bool Wide(int unit) { return unit < kBandQuads || unit >= kBandQuads + kOddBands; }
    // The unit's first section in the chain's order.
    static constexpr int FirstSection(int unit)
    {
        int section = 0;
        for (int u = 0; u < unit; ++u)
            section += Wide(u) ? 2 : 1;
        return section;
    }
    // How many frames behind the input the unit's first and last sections work.
    static constexpr int FirstOffset(int unit) { return kLag * FirstSection(unit); }
    static constexpr int LastOffset(int unit) { return FirstOffset(unit) + (Wide(unit) ? kLag : 0); }
    // The last section's offset: the frame that leaves it in step t is t - kDepth.
    static constexpr int kDepth = LastOffset(kUnits - 1);

    ODL_AVX_CODE BandQuad MakeBandQuad(int quad) const
    {
        const int k = quad < kBandQuads ? 2 * quad : 0;  // unused quads copy band 0
        const int next = quad < kBandQuads ? k + 1 : 0;
        return BandQuad({&first_.band[k], &second_.band[k], &first_.band[next], &second_.band[next]});
    }

    ODL_AVX_CODE BandQuad MakeLoneBand() const
    {
        const int k = kOddBands ? Bands - 1 : 0;
        static const BandState silent{};
        return BandQuad({&first_.band[k], &second_.band[k], &silent, &silent});
    }

    ODL_AVX_CODE void Store()
    {
        BandState unused;
        for (int quad = 0; quad < kBandQuads; ++quad)
            bands_[quad].Store({&first_.band[2 * quad], &second_.band[2 * quad], &first_.band[2 * quad + 1],
                                &second_.band[2 * quad + 1]});
        if (kOddBands)
            bands_[2].Store({&first_.band[Bands - 1], &second_.band[Bands - 1], &unused, &unused});
        if (kLowQuads)
            low_.Store({&first_.low[0], &second_.low[0], &first_.low[1], &second_.low[1]});
        if (High)
            high_.Store({&first_.high[0], &second_.high[0], &first_.high[1], &second_.high[1]});
    }

    int16_t* FrameAt(int32_t frame) const { return samples_ + 2 * static_cast<intptr_t>(frame); }

    ODL_AVX_CODE bool InBlock(int32_t frame) const { return frame >= 0 && frame < frames_; }

    // Lanes of the unit whose section has a frame in step t.
    template <int U>
    ODL_AVX_CODE __m256d Mask(int32_t t) const
    {
        const int64_t first = InBlock(t - FirstOffset(U)) ? -1 : 0;
        const int64_t last = Wide(U) && InBlock(t - LastOffset(U)) ? -1 : 0;
        return _mm256_castsi256_pd(_mm256_set_epi64x(last, last, first, first));
    }

    // The output of unit U's last section in an output register of U.
    template <int U>
    ODL_AVX_CODE static __m128d LastOf(__m256d output)
    {
        return Wide(U) ? HighHalf(output) : LowHalf(output);
    }

    // Each section takes the output of the section before of kLag steps before (the first one
    // takes the frame x).
    template <int U>
    ODL_AVX_CODE __m256d Input(__m128d x) const
    {
        const __m256d* before = outputs_[kLag - 1];
        if constexpr (!Wide(U))
            return Quad(U == 0 ? x : LastOf < U == 0 ? 0 : U - 1 > (before[U == 0 ? 0 : U - 1]), _mm_setzero_pd());
        else if constexpr (U == 0)
            return Quad(x, LowHalf(before[0]));
        else if constexpr (Wide(U - 1))
            return _mm256_permute2f128_pd(before[U - 1], before[U], 0x21);
        else
            return Quad(LowHalf(before[U - 1]), LowHalf(before[U]));
    }

    template <int U, bool Guarded>
    ODL_AVX_CODE __m256d RunUnit(__m256d in, __m256d mask)
    {
        if constexpr (U < kBandQuads)
            return bands_[U].template Run<Guarded>(in, mask);
        else if constexpr (U < kBandQuads + kOddBands)
            return bands_[2].template Run<Guarded>(in, mask);
        else if constexpr (U < kBandQuads + kOddBands + kLowQuads)
            return low_.template Run<Guarded, false, Low>(in, mask);
        else
            return high_.template Run<Guarded, true, Low>(in, mask);
    }

    template <bool Guarded, size_t... U>
    ODL_AVX_CODE void RunUnits(__m128d x, int32_t t, std::index_sequence<U...>)
    {
        __m256d in[kUnits];
        ((in[U] = Input<static_cast<int>(U)>(x)), ...);
        for (int older = kLag - 1; older > 0; --older)
            ((outputs_[older][U] = outputs_[older - 1][U]), ...);
        const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
        ((outputs_[0][U] = RunUnit<static_cast<int>(U), Guarded>(in[U], Guarded ? Mask<static_cast<int>(U)>(t) : all)),
         ...);
    }

    // The frame that left the last section in the step just run.
    ODL_AVX_CODE __m128d Filtered() const { return LastOf<kUnits - 1>(outputs_[0][kUnits - 1]); }

    // DryOff: the dry factor is zero, and its term is left out. wet v + 0 x is wet v but for the
    // sign of a zero, and every zero becomes the sample 0: the samples are the same.
    // The steps from t on where every section has its frame, two at a time: their frames come in
    // and go out in one conversion each.
    template <bool DryOff>
    ODL_AVX_CODE void Steady(int32_t& t)
    {
        for (; t + 1 < frames_; t += 2) {
            const __m256d in = LoadFrames(FrameAt(t));
            RunUnits<false>(LowHalf(in), t, std::make_index_sequence<kUnits>());
            const __m128d first = Filtered();
            RunUnits<false>(HighHalf(in), t + 1, std::make_index_sequence<kUnits>());
            int16_t* at = FrameAt(t - kDepth);
            const __m256d wet = _mm256_mul_pd(_mm256_set_m128d(wet_, wet_), Quad(first, Filtered()));
            StoreFrames(DryOff ? wet : _mm256_add_pd(wet, _mm256_mul_pd(_mm256_set_m128d(dry_, dry_), LoadFrames(at))),
                        at);
        }
        if (t < frames_)
            Step<false, DryOff>(t++);
    }

    template <bool Guarded, bool DryOff = false>
    ODL_AVX_CODE void Step(int32_t t)
    {
        const __m128d x = !Guarded || t < frames_ ? LoadFrame(FrameAt(t)) : _mm_setzero_pd();
        RunUnits<Guarded>(x, t, std::make_index_sequence<kUnits>());
        const int32_t done = t - kDepth;
        if (!Guarded || InBlock(done)) {
            int16_t* at = FrameAt(done);
            const __m128d wet = _mm_mul_pd(wet_, Filtered());
            StoreFrame(DryOff ? wet : _mm_add_pd(wet, _mm_mul_pd(dry_, LoadFrame(at))), at);
        }
    }

    Chain& first_;
    Chain& second_;
    int16_t* samples_;
    __m128d wet_, dry_;
    int32_t frames_;
    bool dryOff_;
    BandQuad bands_[3];  // two quads and the lone band
    StageQuad low_, high_;
    // outputs_[k][u]: unit u's output of k steps before the coming one.
    __m256d outputs_[kLag][kUnits] = {};
};

}  // namespace paragraphic_kernel

#endif
