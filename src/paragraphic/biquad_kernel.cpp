// The kernel's arithmetic is fixed to the bit: every sum and product below is the one the
// formulas name, in their order. What is free is how the loop is organised, and that is where the
// speed comes from: the filter is specialised for its shape (how many bands, which shelf forms),
// so each section's memory and coefficients stay in locals for the whole block and the frame loop
// has no tests of its own; the sections run skewed over the frames (SkewedRun), so that their
// work overlaps, two sections to an SSE2 register; and the zeroing of tiny memories is a select,
// not a branch.
#include "biquad_kernel.h"

#include <utility>

#include "kernel_pairs.h"
#include "kernel_sections.h"

namespace {

using namespace paragraphic_kernel;

// The sections run skewed: in step t, section k works on frame t - k. Each frame still passes
// through the sections in order with the very same operations, but the sections of one step are
// independent of each other, so their work overlaps (and pairs of them share SSE2 registers,
// kernel_pairs.h) instead of each waiting for the section before. The first and last
// kStages - 1 steps, where some sections have no frame yet or any more, run one section at a
// time on the scalar chain.
template <int Bands, LowForm Low, bool High>
class SkewedRun {
    using Chain = SectionChain<Bands, Low, High>;
    using Paired = PairedChain<Bands, Low, High>;

public:
    static constexpr int kStages = Chain::kStages;

    SkewedRun(Chain& chain, int16_t* samples, int32_t stride, const OutputMix& mix, int32_t frames)
        : chain_(chain), samples_(samples), stride_(stride), wet_(mix.wet), dry_(mix.dry), frames_(frames)
    {
    }

    void Run()
    {
        const int32_t steps = frames_ + kStages - 1;
        int32_t t = 0;
        for (; t < kStages - 1 && t < steps; ++t) GuardedStep(t);
        if (t < frames_) {
            Paired paired(chain_, pending_);
            for (; t < frames_; ++t) {
                const double v = paired.Step(*SampleAt(t));
                Finish(t - (kStages - 1), v);
            }
            paired.Unpair(&chain_, pending_);
        }
        for (; t < steps; ++t) GuardedStep(t);
    }

private:
    int16_t* SampleAt(int32_t frame) const { return samples_ + static_cast<intptr_t>(frame) * stride_; }

    // The frame's sample is still its input x until this writes the output over it.
    void Finish(int32_t frame, double v)
    {
        int16_t* sample = SampleAt(frame);
        *sample = ToSample(wet_ * v + dry_ * *sample);
    }

    // Only the sections whose frame exists run; the last section first, so that each one takes
    // the value the section before it left in the previous step.
    void GuardedStep(int32_t t)
    {
        if (t < frames_) pending_[0] = *SampleAt(t);
        GuardedSections(t, std::make_index_sequence<kStages>());
        const int32_t done = t - (kStages - 1);
        if (done >= 0 && done < frames_) Finish(done, pending_[kStages]);
    }

    template <size_t... I>
    void GuardedSections(int32_t t, std::index_sequence<I...>)
    {
        (RunIfFrameExists<kStages - 1 - static_cast<int>(I)>(t), ...);
    }

    template <int K>
    void RunIfFrameExists(int32_t t)
    {
        const int32_t frame = t - K;
        if (frame >= 0 && frame < frames_) pending_[K + 1] = chain_.template Step<K>(pending_[K]);
    }

    Chain& chain_;
    int16_t* samples_;
    int32_t stride_;
    double wet_, dry_;
    int32_t frames_;
    double pending_[kStages + 1] = {};  // pending_[k]: the value waiting to enter section k
};

template <int Bands, LowForm Low, bool High>
void RunFrames(int16_t* samples, int32_t stride, const OutputMix& mix, BandSection* bands, ShelfSection* lowShelf,
               ShelfSection* highShelf, int32_t frames)
{
    using Chain = SectionChain<Bands, Low, High>;
    if constexpr (Chain::kStages == 0) {
        for (int32_t n = 0; n < frames; ++n) {
            int16_t* sample = samples + static_cast<intptr_t>(n) * stride;
            const double x = *sample;
            *sample = ToSample(mix.wet * x + mix.dry * x);
        }
    } else {
        Chain chain(bands, lowShelf, highShelf);
        SkewedRun<Bands, Low, High>(chain, samples, stride, mix, frames).Run();
        chain.Store(bands, lowShelf, highShelf);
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
