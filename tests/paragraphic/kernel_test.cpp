// The kernel: its fixed rules (truncation, clamping, zeroing of quiet memories, section order,
// stride), and the tuned loop against the plain reference, bit for bit.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <limits>
#include <random>
#include <vector>

#include "paragraphic/biquad_design.h"
#include "paragraphic/biquad_kernel.h"
#include "misaligned_stack.h"
#include "paragraphic/paragraphic_presets.h"
#include "paragraphic_sections.h"
#include "reference_kernel.h"

namespace {

// A filter with no section in use.
ChannelFilter EmptyFilter()
{
    ChannelFilter filter;
    memset(&filter, 0, sizeof filter);
    return filter;
}

bool SameBits(double a, double b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

// Every memory of the two filters is the same, bit for bit.
bool SameMemories(const ChannelFilter& a, const ChannelFilter& b)
{
    for (int k = 0; k < PARAGRAPHIC_BAND_COUNT; ++k)
        if (!SameBits(a.bands[k].coefficients.y1, b.bands[k].coefficients.y1) ||
            !SameBits(a.bands[k].coefficients.y2, b.bands[k].coefficients.y2))
            return false;
    const ShelfCoefficients* stagesA[] = {&a.lowShelf.first, &a.lowShelf.second, &a.highShelf.first,
                                          &a.highShelf.second};
    const ShelfCoefficients* stagesB[] = {&b.lowShelf.first, &b.lowShelf.second, &b.highShelf.first,
                                          &b.highShelf.second};
    for (int i = 0; i < 4; ++i)
        if (!SameBits(stagesA[i]->w1, stagesB[i]->w1) || !SameBits(stagesA[i]->w2, stagesB[i]->w2))
            return false;
    return true;
}

void RunKernel(std::vector<int16_t>& samples, const OutputMix& mix, ChannelFilter& filter, int32_t stride = 1,
               int32_t first = 0)
{
    const int32_t frames = static_cast<int32_t>((samples.size() - first) / stride);
    FilterFrames(samples.data() + first, stride, &mix, filter.bands, &filter.lowShelf, &filter.highShelf, frames);
}

// RunKernel, or (stereo) both channels of a stereo pass, each with the same samples and a copy of
// the filter: channel 0's samples and memories come back, and channel 1 must match them.
void RunKernelPass(bool stereo, std::vector<int16_t>& samples, const OutputMix& mix, ChannelFilter& filter)
{
    if (!stereo) {
        RunKernel(samples, mix, filter);
        return;
    }
    std::vector<int16_t> both;
    for (int16_t sample : samples)
        both.insert(both.end(), {sample, sample});
    ChannelFilter second = filter;
    FilterStereoFrames(both.data(), &mix, &filter, &second, static_cast<int32_t>(samples.size()));
    for (size_t n = 0; n < samples.size(); ++n) {
        samples[n] = both[2 * n];
        EXPECT_EQ(both[2 * n + 1], both[2 * n]) << "frame " << n;
    }
    EXPECT_TRUE(SameMemories(filter, second));
}

TEST(Kernel, WithNoSectionsTheMixAloneDecides)
{
    ChannelFilter filter = EmptyFilter();
    std::vector<int16_t> samples = {0, 1, -1, 12345, -32768, 32767};
    const std::vector<int16_t> original = samples;
    RunKernel(samples, {1.0, 0.0}, filter);
    EXPECT_EQ(samples, original);

    samples = {20000, -20000, 100, -100};
    RunKernel(samples, {1.0, 1.0}, filter);
    EXPECT_EQ(samples, (std::vector<int16_t>{32767, -32768, 200, -200}));
}

TEST(Kernel, OutputsAreTruncatedTowardZeroAndClamped)
{
    const struct {
        double wet;
        int16_t in, out;
    } cases[] = {
        {1.9, 1, 1},
        {1.9, -1, -1},
        {0.999, 32767, 32734},
        {0.5, -3, -1},
        {-1.0, -32768, 32767},
        {1e300, 5, 32767},
        {1e300, -5, -32768},
        {std::numeric_limits<double>::infinity(), -1, -32768},
        {std::numeric_limits<double>::quiet_NaN(), 7, -32768},  // only a broken filter makes NaN
    };
    for (const auto& c : cases) {
        ChannelFilter filter = EmptyFilter();
        std::vector<int16_t> samples = {c.in};
        RunKernel(samples, {c.wet, 0.0}, filter);
        EXPECT_EQ(samples[0], c.out) << c.wet << " x " << c.in;
    }
}

// In one channel's pass and in the stereo pass, over enough frames for its steady steps (the
// same frame over and over: with no feedback every frame gives the same output).
TEST(Kernel, ABandStoresQuietMemoriesAsZeroButUsesThemFirst)
{
    for (bool stereo : {false, true}) {
        SCOPED_TRACE(stereo ? "stereo pass" : "one channel");
        ChannelFilter filter = EmptyFilter();
        filter.bands[0].active = 1;
        BandCoefficients& band = filter.bands[0].coefficients;
        band.g = 1000.0;  // y = 0.005 from b0 x, output x + g (y - y1)
        band.b0 = 0.005;
        std::vector<int16_t> samples(9, 1);
        RunKernelPass(stereo, samples, {1.0, 0.0}, filter);
        EXPECT_EQ(samples, std::vector<int16_t>(9, 6));  // 1 + 1000 * 0.005
        EXPECT_EQ(band.y1, 0.0);
        EXPECT_EQ(band.y2, 0.0);

        // Exactly +-0.01 is not strictly inside and stays.
        for (double edge : {0.01, -0.01}) {
            band.y1 = 0.0;
            band.b0 = edge;
            samples.assign(9, 1);
            RunKernelPass(stereo, samples, {1.0, 0.0}, filter);
            EXPECT_EQ(band.y1, edge);
        }
    }
}

TEST(Kernel, AShelfStageZeroesItsQuietStateBeforeUsingIt)
{
    for (bool stereo : {false, true}) {
        for (ShelfKind kind : {ShelfBoost, ShelfCut}) {
            SCOPED_TRACE(stereo ? "stereo pass" : "one channel");
            ChannelFilter filter = EmptyFilter();
            filter.lowShelf.kind = kind;
            ShelfCoefficients& first = filter.lowShelf.first;
            first.bLow = -0.005;  // w = -0.005 for x = 1: used and stored as 0
            first.d = 1.0;
            first.e = 1000.0;
            filter.lowShelf.second.d = 1.0;  // passes its input on
            std::vector<int16_t> samples(9, 1);
            RunKernelPass(stereo, samples, {1.0, 0.0}, filter);
            EXPECT_EQ(first.w1, 0.0);
            // Boost: d v + e w = 1 + 1000 * 0. Cut: d v + e (v - w) = 1 + 1000 * (1 - 0).
            EXPECT_EQ(samples, std::vector<int16_t>(9, kind == ShelfBoost ? 1 : 1001));
        }
    }
}

TEST(Kernel, HighShelfStageFollowsItsFormula)
{
    ShelfCoefficients stage{3.0, -2.0, 0.5, 0.25, 0.0, 2.0, 0.75, 1.5};
    double value = 10.0;
    RunHighShelfStage(&value, &stage);
    const double w = 2.0 * 10.0 + 0.5 * 3.0 - 0.25 * -2.0;  // 22
    EXPECT_EQ(value, 0.75 * 10.0 + 1.5 * (w - 2.0 * 3.0 + -2.0));
    EXPECT_EQ(stage.w1, w);
    EXPECT_EQ(stage.w2, 3.0);
}

TEST(Kernel, BandsRunUpToTheFirstInactiveSlotOnly)
{
    ChannelFilter filter = EmptyFilter();
    filter.bands[0].active = 1;
    filter.bands[0].coefficients.b0 = 1.0;
    filter.bands[0].coefficients.g = 1.0;  // doubles the value
    filter.bands[2] = filter.bands[0];     // after the inactive slot 1: never runs
    std::vector<int16_t> samples = {100};
    RunKernel(samples, {1.0, 0.0}, filter);
    EXPECT_EQ(samples[0], 200);
    EXPECT_EQ(filter.bands[2].coefficients.y1, 0.0);
}

// A filter designed from `settings`, with memories that already hold a past.
ChannelFilter DesignedFilter(const ParagraphicSettings& settings, uint32_t rate)
{
    EditContext context;
    memset(&context, 0, sizeof context);
    context.sampleRate = rate;
    ChannelFilter filter;
    DesignParagraphicFilter(&context, &settings, &filter);
    return filter;
}

TEST(Kernel, OneBlockOrTwoHalvesGiveTheSameSamples)
{
    ChannelFilter whole = DesignedFilter(ParagraphicPresetAt(4)->settings, 44100);
    ChannelFilter split = whole;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<int16_t> a(5000);
    for (int16_t& s : a)
        s = static_cast<int16_t>(sample(random));
    std::vector<int16_t> b = a;
    const OutputMix mix{0.9, 0.1};
    FilterFrames(a.data(), 1, &mix, whole.bands, &whole.lowShelf, &whole.highShelf, 5000);
    FilterFrames(b.data(), 1, &mix, split.bands, &split.lowShelf, &split.highShelf, 2500);
    FilterFrames(b.data() + 2500, 1, &mix, split.bands, &split.lowShelf, &split.highShelf, 2500);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(SameMemories(whole, split));
}

TEST(Kernel, StrideTwoFromTheSecondSampleTouchesOnlyTheSecondChannel)
{
    ChannelFilter filter = DesignedFilter(ParagraphicPresetAt(7)->settings, 44100);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> sample(-20000, 20000);
    std::vector<int16_t> samples(4000);
    for (int16_t& s : samples)
        s = static_cast<int16_t>(sample(random));
    const std::vector<int16_t> original = samples;
    RunKernel(samples, {1.0, 0.0}, filter, 2, 1);
    int changed = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i % 2 == 0)
            EXPECT_EQ(samples[i], original[i]) << i;
        else
            changed += samples[i] != original[i];
    }
    EXPECT_GT(changed, 1000);
}

TEST(Kernel, ZeroFramesDoNothing)
{
    ChannelFilter filter = DesignedFilter(ParagraphicPresetAt(4)->settings, 44100);
    filter.bands[0].coefficients.y1 = 123.0;
    const ChannelFilter before = filter;
    int16_t sample = 77;
    const OutputMix mix{2.0, 2.0};
    FilterFrames(&sample, 1, &mix, filter.bands, &filter.lowShelf, &filter.highShelf, 0);
    EXPECT_EQ(sample, 77);
    EXPECT_TRUE(SameMemories(before, filter));
}

// Random filters: designed from random settings, or made of raw stable coefficients, with random
// shelf kinds (including kinds the design never writes) and memories near the zeroing threshold.
class RandomFilters {
public:
    explicit RandomFilters(uint32_t seed) : random_(seed) {}

    ChannelFilter Next()
    {
        ChannelFilter filter = Uniform(0, 1) < 0.5 ? Designed() : Raw();
        for (BandSection& band : filter.bands) {
            band.coefficients.y1 = Memory();
            band.coefficients.y2 = Memory();
        }
        for (ShelfSection* shelf : {&filter.lowShelf, &filter.highShelf})
            for (ShelfCoefficients* stage : {&shelf->first, &shelf->second}) {
                stage->w1 = Memory();
                stage->w2 = Memory();
            }
        return filter;
    }

    OutputMix Mix() { return {Uniform(-1.5, 3.0), Uniform(0, 1) < 0.3 ? 0.0 : Uniform(-1.0, 1.0)}; }

    std::vector<int16_t> Block(size_t samples)
    {
        std::vector<int16_t> block(samples);
        const bool quiet = Uniform(0, 1) < 0.3;  // near silence, where the zeroing matters
        for (int16_t& s : block)
            s = static_cast<int16_t>(quiet ? Uniform(-3, 3) : Uniform(-32768, 32767));
        return block;
    }

    int Integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

private:
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

    double Memory()
    {
        switch (Integer(0, 3)) {
        case 0:
            return 0.0;
        case 1:
            return Uniform(-0.02, 0.02);
        case 2:
            return Integer(0, 1) ? 0.01 : -0.01;
        default:
            return Uniform(-2000, 2000);
        }
    }

    ChannelFilter Designed()
    {
        ParagraphicSettings s = ParagraphicDefaults();
        for (int k = 0; k < PARAGRAPHIC_BAND_COUNT; ++k) {
            s.bandGain[k] = Integer(0, 2) == 0 ? 0 : Integer(-250, 250);
            s.bandFrequency[k] = Integer(20, 15000);
            s.bandWidth[k] = Integer(3, 25);
        }
        s.lowShelfOn = Integer(0, 1);
        s.lowShelfFrequency = Integer(20, 15000);
        s.lowShelfGain = Integer(-250, 250);
        s.highShelfOn = Integer(0, 1);
        s.highShelfFrequency = Integer(20, 20000);
        s.highShelfGain = Integer(-250, 250);
        const uint32_t rates[] = {8000, 22050, 44100, 48000, 96000};
        return DesignedFilter(s, rates[Integer(0, 4)]);
    }

    // Stable feedback (|a2| < 0.9, |a1| < 1 + a2 with margin) and modest gains.
    void RawFeedback(double* a1, double* a2)
    {
        *a2 = Uniform(-0.9, 0.9);
        *a1 = Uniform(-0.95, 0.95) * (1.0 + *a2);
    }

    ChannelFilter Raw()
    {
        ChannelFilter filter;
        memset(&filter, 0, sizeof filter);
        const int active = Integer(0, 4);
        for (int k = 0; k < PARAGRAPHIC_BAND_COUNT; ++k) {
            BandCoefficients& c = filter.bands[k].coefficients;
            filter.bands[k].active = k < active ? Integer(1, 5) : 0;
            RawFeedback(&c.a1, &c.a2);
            c.b0 = Uniform(-1, 1);
            c.g = Uniform(-2, 2);
        }
        const ShelfKind kinds[] = {ShelfOff, ShelfBoost, ShelfCut, static_cast<ShelfKind>(7)};
        for (ShelfSection* shelf : {&filter.lowShelf, &filter.highShelf}) {
            shelf->kind = kinds[Integer(0, 3)];
            for (ShelfCoefficients* stage : {&shelf->first, &shelf->second}) {
                RawFeedback(&stage->a1, &stage->a2);
                stage->bLow = Uniform(-1, 1);
                stage->bHigh = Uniform(-1, 1);
                stage->d = Uniform(-1.5, 1.5);
                stage->e = Uniform(-1.5, 1.5);
            }
        }
        return filter;
    }

    std::mt19937 random_;
};

TEST(Kernel, TunedLoopMatchesThePlainRecurrencesBitForBit)
{
    RandomFilters random(20261222);
    for (int trial = 0; trial < 300; ++trial) {
        ChannelFilter tuned = random.Next();
        ChannelFilter plain = tuned;
        const OutputMix mix = random.Mix();
        const int32_t stride = random.Integer(1, 2);
        const int32_t first = stride == 2 ? random.Integer(0, 1) : 0;
        // Consecutive blocks on the same filter, short ones (fewer frames than sections) among them.
        for (int block = 0; block < 3; ++block) {
            const int32_t frames = random.Integer(0, 1) ? random.Integer(1, 12) : random.Integer(13, 3000);
            std::vector<int16_t> a = random.Block(static_cast<size_t>(frames) * stride + first);
            std::vector<int16_t> b = a;
            FilterFrames(a.data() + first, stride, &mix, tuned.bands, &tuned.lowShelf, &tuned.highShelf, frames);
            ReferenceFilterFrames(b.data() + first, stride, mix, &plain, frames);
            ASSERT_EQ(a, b) << "trial " << trial << " block " << block;
            ASSERT_TRUE(SameMemories(tuned, plain)) << "trial " << trial << " block " << block;
        }
    }
}

// Both channels in one pass against the plain recurrences of each channel: filters of one shape
// (the stream's case: channel 1 starts as a copy of channel 0) with their own memories, and
// filters of different shapes.
TEST(Kernel, StereoPassMatchesThePlainRecurrencesOfEachChannelBitForBit)
{
    RandomFilters random(20261224);
    for (int trial = 0; trial < 300; ++trial) {
        ChannelFilter first = random.Next();
        ChannelFilter second = trial % 3 == 0 ? random.Next() : first;
        if (trial % 3 != 0) {
            const ChannelFilter memories = random.Next();
            for (int k = 0; k < PARAGRAPHIC_BAND_COUNT; ++k) {
                second.bands[k].coefficients.y1 = memories.bands[k].coefficients.y1;
                second.bands[k].coefficients.y2 = memories.bands[k].coefficients.y2;
            }
            second.lowShelf.first.w1 = memories.lowShelf.first.w1;
            second.highShelf.second.w2 = memories.highShelf.second.w2;
        }
        ChannelFilter plainFirst = first, plainSecond = second;
        const OutputMix mix = random.Mix();
        for (int block = 0; block < 3; ++block) {
            const int32_t frames = random.Integer(0, 1) ? random.Integer(0, 12) : random.Integer(13, 3000);
            std::vector<int16_t> a = random.Block(2 * static_cast<size_t>(frames));
            std::vector<int16_t> b = a;
            FilterStereoFrames(a.data(), &mix, &first, &second, frames);
            ReferenceFilterFrames(b.data(), 2, mix, &plainFirst, frames);
            ReferenceFilterFrames(b.data() + 1, 2, mix, &plainSecond, frames);
            ASSERT_EQ(a, b) << "trial " << trial << " block " << block;
            ASSERT_TRUE(SameMemories(first, plainFirst)) << "trial " << trial << " block " << block;
            ASSERT_TRUE(SameMemories(second, plainSecond)) << "trial " << trial << " block " << block;
        }
    }
}

#if defined(ODL_MISALIGNED_CALLS)
// A 32-bit Windows caller may leave the stack only 4-byte aligned: both kernels, in the widest
// encoding the processor has and with every section in use (the most values to spill), give the
// plain recurrences' samples from every offset.
TEST(Kernel, BothPassesMatchThePlainRecurrencesWhateverTheStackAlignment)
{
    ParagraphicSettings settings = ParagraphicDefaults();
    TurnEverySectionOn(settings);
    const ChannelFilter designed = DesignedFilter(settings, 44100);
    RandomFilters random(20261225);
    const OutputMix mix{0.75, 0.25};
    for (int32_t offset : kStackOffsets) {
        SCOPED_TRACE("stack at 32n + " + std::to_string(offset));
        const std::vector<int16_t> block = random.Block(2 * 700);
        ChannelFilter first = designed, second = designed, alone = designed;
        std::vector<int16_t> stereo = block, mono = block;
        auto run = [&] {
            FilterStereoFrames(stereo.data(), &mix, &first, &second, 700);
            FilterFrames(mono.data(), 2, &mix, alone.bands, &alone.lowShelf, &alone.highShelf, 700);
        };
        RunAtStackOffset(run, offset);

        ChannelFilter plainFirst = designed, plainSecond = designed;
        std::vector<int16_t> plain = block;
        ReferenceFilterFrames(plain.data(), 2, mix, &plainFirst, 700);
        ReferenceFilterFrames(plain.data() + 1, 2, mix, &plainSecond, 700);
        EXPECT_EQ(stereo, plain);
        for (size_t k = 1; k < plain.size(); k += 2)
            plain[k] = block[k];  // the one-channel pass filters the first channel alone
        EXPECT_EQ(mono, plain);
        EXPECT_TRUE(SameMemories(first, plainFirst));
        EXPECT_TRUE(SameMemories(second, plainSecond));
        EXPECT_TRUE(SameMemories(alone, plainFirst));
    }
}
#endif

}  // namespace
