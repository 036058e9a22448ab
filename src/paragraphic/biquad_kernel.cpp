// The kernel's arithmetic is fixed to the bit: every sum and product below is the one the
// formulas name, in their order. What is free is how the loop is organised, and that is where the
// speed comes from: the filter is specialised for its shape (how many bands, which shelf forms),
// so each section's memory and coefficients stay in locals for the whole block and the frame loop
// has no tests of its own; the sections run skewed over the frames (SkewedRun), so that their
// work overlaps, two sections to an SSE2 register (or, for both channels of a stereo block in one
// pass, a section's two channels to a register: kernel_stereo.h, or two sections' two channels
// to an AVX register: kernel_stereo_wide.h); and the zeroing of tiny memories is a select, not a
// branch.
#include "biquad_kernel.h"

#include <utility>

#include "base/instruction_encoding.h"
#include "kernel_pairs.h"
#include "kernel_sections.h"
#include "kernel_stereo.h"
#include "kernel_stereo_avx512.h"
#include "kernel_stereo_wide.h"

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
        for (; t < kStages - 1 && t < steps; ++t)
            GuardedStep(t);
        if (t < frames_) {
            Paired paired(chain_, pending_);
            for (; t + 1 < frames_; t += 2) {
                PairedStep(paired, t);
                PairedStep(paired, t + 1);
            }
            for (; t < frames_; ++t)
                PairedStep(paired, t);
            paired.Unpair(&chain_, pending_);
        }
        for (; t < steps; ++t)
            GuardedStep(t);
    }

private:
    int16_t* SampleAt(int32_t frame) const { return samples_ + static_cast<intptr_t>(frame) * stride_; }

    void PairedStep(Paired& paired, int32_t t) { Finish(t - (kStages - 1), paired.Step(*SampleAt(t))); }

    // The frame's sample is still its input x until this writes the output over it.
    void Finish(int32_t frame, double v)
    {
        int16_t* sample = SampleAt(frame);
        *sample = ToSample(wet_ * v + dry_ * *sample);
    }

    void GuardedStep(int32_t t)
    {
        if (t < frames_)
            pending_[0] = *SampleAt(t);
        RunExistingSections<kStages>(chain_, pending_, t, frames_);
        const int32_t done = t - (kStages - 1);
        if (done >= 0 && done < frames_)
            Finish(done, pending_[kStages]);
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

// The stereo run in the registers of an encoding: 128-bit (kernel_stereo.h), 256-bit
// (kernel_stereo_wide.h) or 512-bit (kernel_stereo_avx512.h).
template <int Bands, LowForm Low, bool High, Encoding Registers>
inline void RunStereoChains(int16_t* samples, const OutputMix& mix, ChannelFilter* first, ChannelFilter* second,
                            int32_t frames)
{
    using Chain = SectionChain<Bands, Low, High>;
    if constexpr (Chain::kStages == 0) {
        RunFrames<Bands, Low, High>(samples, 1, mix, first->bands, &first->lowShelf, &first->highShelf, 2 * frames);
    } else {
        Chain a(first->bands, &first->lowShelf, &first->highShelf);
        Chain b(second->bands, &second->lowShelf, &second->highShelf);
#if defined(ODL_AVX_DISPATCH)
        if constexpr (Registers == Encoding::Avx512) {
            OctetStereoRun<Bands, Low, High>(a, b, samples, mix, frames).Run();
        } else if constexpr (Registers == Encoding::Avx) {
            WideStereoRun<Bands, Low, High>(a, b, samples, mix, frames).Run();
        } else
#endif
        {
            StereoChain<Bands, Low, High> both(a, b);
            StereoRun<Bands, Low, High>(both, samples, mix, frames).Run();
            both.Unpair(&a, &b);
        }
        a.Store(first->bands, &first->lowShelf, &first->highShelf);
        b.Store(second->bands, &second->lowShelf, &second->highShelf);
    }
}

// Both runs are bound by the number of instructions per step: they run in the widest encoding
// of the same operations (instruction_encoding.h).
template <int Bands, LowForm Low, bool High>
void RunFramesEncoded(int16_t* samples, int32_t stride, const OutputMix& mix, BandSection* bands,
                      ShelfSection* lowShelf, ShelfSection* highShelf, int32_t frames)
{
    WidestEncoding<RunFrames<Bands, Low, High>, int16_t*, int32_t, const OutputMix&, BandSection*, ShelfSection*,
                   ShelfSection*, int32_t>(samples, stride, mix, bands, lowShelf, highShelf, frames);
}

// The 32-bit build's eight vector registers cannot hold the 512-bit run's memories and
// coefficients: there the 256-bit run measured faster (ODLFLT32.dll under Wine, every section in
// use: 6.57-6.60 ns a frame against 6.66-7.01), and a machine with AVX-512 takes it.
#if defined(__i386__)
constexpr Encoding kWidestStereoRegisters = Encoding::Avx;
#else
constexpr Encoding kWidestStereoRegisters = Encoding::Avx512;
#endif

template <int Bands, LowForm Low, bool High>
void RunStereoFrames(int16_t* samples, const OutputMix& mix, ChannelFilter* first, ChannelFilter* second,
                     int32_t frames)
{
    ByEncodingWithAvx512<RunStereoChains<Bands, Low, High, Encoding::Sse2>,
                         RunStereoChains<Bands, Low, High, Encoding::Avx>,
                         RunStereoChains<Bands, Low, High, kWidestStereoRegisters>, int16_t*, const OutputMix&,
                         ChannelFilter*, ChannelFilter*, int32_t>(samples, mix, first, second, frames);
}

using FrameRunner = void (*)(int16_t*, int32_t, const OutputMix&, BandSection*, ShelfSection*, ShelfSection*, int32_t);
using StereoRunner = void (*)(int16_t*, const OutputMix&, ChannelFilter*, ChannelFilter*, int32_t);

// The runners of every filter shape, for one channel or both.
struct Runners {
    FrameRunner mono;
    StereoRunner stereo;
};

template <int Bands, LowForm Low, bool High>
constexpr Runners kRunners = {RunFramesEncoded<Bands, Low, High>, RunStereoFrames<Bands, Low, High>};

template <int Bands, LowForm Low>
Runners RunnersForHigh(bool high)
{
    return high ? kRunners<Bands, Low, true> : kRunners<Bands, Low, false>;
}

template <int Bands>
Runners RunnersForShelves(LowForm low, bool high)
{
    switch (low) {
    case LowForm::Off:
        return RunnersForHigh<Bands, LowForm::Off>(high);
    case LowForm::Boost:
        return RunnersForHigh<Bands, LowForm::Boost>(high);
    default:
        return RunnersForHigh<Bands, LowForm::Cut>(high);
    }
}

Runners RunnersFor(int bands, LowForm low, bool high)
{
    switch (bands) {
    case 0:
        return RunnersForShelves<0>(low, high);
    case 1:
        return RunnersForShelves<1>(low, high);
    case 2:
        return RunnersForShelves<2>(low, high);
    case 3:
        return RunnersForShelves<3>(low, high);
    default:
        return RunnersForShelves<4>(low, high);
    }
}

int LeadingActiveBands(const BandSection* bands)
{
    int count = 0;
    while (count < PARAGRAPHIC_BAND_COUNT && bands[count].active != 0)
        ++count;
    return count;
}

LowForm LowFormOf(ShelfKind kind)
{
    if (kind == ShelfOff)
        return LowForm::Off;
    return kind == ShelfBoost ? LowForm::Boost : LowForm::Cut;
}

// The shape of a filter: how many bands run and which forms the shelves take.
struct Shape {
    int bands;
    LowForm low;
    bool high;

    bool operator==(const Shape& other) const { return bands == other.bands && low == other.low && high == other.high; }
};

Shape ShapeOf(const BandSection* bands, const ShelfSection* lowShelf, const ShelfSection* highShelf)
{
    return {LeadingActiveBands(bands), LowFormOf(lowShelf->kind), highShelf->kind != ShelfOff};
}

Runners RunnersFor(const Shape& shape)
{
    return RunnersFor(shape.bands, shape.low, shape.high);
}

}  // namespace

void FilterFrames(int16_t* samples, int32_t stride, const OutputMix* mix, BandSection* bands, ShelfSection* lowShelf,
                  ShelfSection* highShelf, int32_t frames)
{
    if (frames <= 0)
        return;
    RunnersFor(ShapeOf(bands, lowShelf, highShelf)).mono(samples, stride, *mix, bands, lowShelf, highShelf, frames);
}

void FilterStereoFrames(int16_t* samples, const OutputMix* mix, ChannelFilter* first, ChannelFilter* second,
                        int32_t frames)
{
    if (frames <= 0)
        return;
    const Shape shape = ShapeOf(first->bands, &first->lowShelf, &first->highShelf);
    if (!(shape == ShapeOf(second->bands, &second->lowShelf, &second->highShelf))) {
        // Channels of different shapes run one after the other.
        FilterFrames(samples, 2, mix, first->bands, &first->lowShelf, &first->highShelf, frames);
        FilterFrames(samples + 1, 2, mix, second->bands, &second->lowShelf, &second->highShelf, frames);
        return;
    }
    RunnersFor(shape).stereo(samples, *mix, first, second, frames);
}

void RunHighShelfStage(double* value, ShelfCoefficients* stage)
{
    StageState state = LoadStage(*stage, true);
    *value = RunHighStage(*value, state);
    StoreStage(state, stage);
}
