// Both channels of a stereo block in one pass: each section's two channels share an SSE2
// register, the first channel in the low lane, and the sections run skewed over the frames as in
// the single-channel kernel (section k works on frame t - k in step t). A section's recurrence
// is a chain of dependent operations whose latency no single frame can hide; here every step
// holds one independent chain per section and channel, so the arithmetic units stay busy and
// the per-frame cost is the work, not the chain.
//
// Lanes are computed with the same IEEE operations as the scalar formulas, so each channel's
// samples are those of FilterFrames on that channel alone, bit for bit.
#pragma once

#include <string.h>

#include <utility>

#include "kernel_pairs.h"

namespace paragraphic_kernel {

// Both lanes clamped to 16 bits and truncated as ToSample does, stored as one interleaved frame.
inline void StoreFrame(__m128d value, int16_t* frame)
{
    const __m128d clamped = _mm_min_pd(_mm_max_pd(value, _mm_set1_pd(-32768.0)), _mm_set1_pd(32767.0));
    const __m128i words = _mm_cvttpd_epi32(clamped);
    const int32_t pair = _mm_cvtsi128_si32(_mm_packs_epi32(words, words));
    memcpy(frame, &pair, sizeof pair);
}

// Both samples of an interleaved frame as doubles, in one load and one conversion: each 16-bit
// value sign-extended to 32 bits (the top half of a word that holds it twice, shifted down).
inline __m128d LoadFrame(const int16_t* frame)
{
    int32_t pair;
    memcpy(&pair, frame, sizeof pair);
    const __m128i words = _mm_cvtsi32_si128(pair);
    return _mm_cvtepi32_pd(_mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16));
}

// The sections of one filter shape for both channels, one register pair per section.
template <int Bands, LowForm Low, bool High>
class StereoChain {
    using Chain = SectionChain<Bands, Low, High>;
    static constexpr int kLowStages = Chain::kLowStages;

public:
    static constexpr int kStages = Chain::kStages;

    StereoChain(const Chain& first, const Chain& second)
        : band_{MakeBand(first, second, 0), MakeBand(first, second, 1), MakeBand(first, second, 2),
                MakeBand(first, second, 3)},
          low_{StagePair(first.low[0], second.low[0]), StagePair(first.low[1], second.low[1])},
          high_{StagePair(first.high[0], second.high[0]), StagePair(first.high[1], second.high[1])}
    {
    }

    void Unpair(Chain* first, Chain* second) const
    {
        for (int k = 0; k < Bands; ++k)
            band_[k].Unpair(&first->band[k], &second->band[k]);
        for (int k = 0; k < kLowStages; ++k)
            low_[k].Unpair(&first->low[k], &second->low[k]);
        if (High)
            for (int k = 0; k < 2; ++k)
                high_[k].Unpair(&first->high[k], &second->high[k]);
    }

    // Section K on both channels' values in flight.
    template <int K>
    __m128d Step(__m128d v)
    {
        if constexpr (K < Bands)
            return band_[K].Run(v);
        else if constexpr (K < Bands + kLowStages)
            return low_[K - Bands].template RunLow<Low>(v);
        else
            return high_[K - Bands - kLowStages].RunHigh(v);
    }

private:
    static BandPair MakeBand(const Chain& first, const Chain& second, int k)
    {
        const int used = k < Bands ? k : 0;  // unused slots copy band 0
        return BandPair(first.band[used], second.band[used]);
    }

    BandPair band_[4];
    StagePair low_[2], high_[2];
};

// The skewed run over `frames` interleaved stereo frames. The first and last kStages - 1 steps,
// where some sections have no frame yet or any more, run only the sections whose frame exists.
template <int Bands, LowForm Low, bool High>
class StereoRun {
    using Stereo = StereoChain<Bands, Low, High>;
    static constexpr int kStages = Stereo::kStages;

public:
    StereoRun(Stereo& chain, int16_t* samples, const OutputMix& mix, int32_t frames)
        : chain_(chain), samples_(samples), wet_(_mm_set1_pd(mix.wet)), dry_(_mm_set1_pd(mix.dry)), frames_(frames)
    {
    }

    void Run()
    {
        const int32_t steps = frames_ + kStages - 1;
        int32_t t = 0;
        for (; t < kStages - 1 && t < steps; ++t)
            GuardedStep(t);
        for (; t + 1 < frames_; t += 2) {
            FullStep(t);
            FullStep(t + 1);
        }
        for (; t < frames_; ++t)
            FullStep(t);
        for (; t < steps; ++t)
            GuardedStep(t);
    }

private:
    int16_t* FrameAt(int32_t frame) const { return samples_ + 2 * static_cast<intptr_t>(frame); }

    void FullStep(int32_t t)
    {
        pending_[0] = LoadFrame(FrameAt(t));
        Sections(std::make_index_sequence<kStages>());
        Finish(t - (kStages - 1));
    }

    // The frame still holds its input x until this writes the output over it.
    void Finish(int32_t frame)
    {
        int16_t* at = FrameAt(frame);
        StoreFrame(_mm_add_pd(_mm_mul_pd(wet_, pending_[kStages]), _mm_mul_pd(dry_, LoadFrame(at))), at);
    }

    // The last section first, so that each one takes what the one before it left in the
    // previous step.
    template <size_t... I>
    void Sections(std::index_sequence<I...>)
    {
        ((pending_[kStages - I] = chain_.template Step<kStages - 1 - static_cast<int>(I)>(pending_[kStages - 1 - I])),
         ...);
    }

    void GuardedStep(int32_t t)
    {
        if (t < frames_)
            pending_[0] = LoadFrame(FrameAt(t));
        RunExistingSections<kStages>(chain_, pending_, t, frames_);
        const int32_t done = t - (kStages - 1);
        if (done >= 0 && done < frames_)
            Finish(done);
    }

    Stereo& chain_;
    int16_t* samples_;
    __m128d wet_, dry_;
    int32_t frames_;
    __m128d pending_[kStages + 1] = {};  // pending_[k]: the values waiting to enter section k
};

}  // namespace paragraphic_kernel
