// Every section that any settings can produce is stable and finite, whatever the sample rate,
// and a section whose frequency the rate cannot hold passes the signal on unchanged.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <random>
#include <vector>

#include "paragraphic/biquad_design.h"
#include "paragraphic/biquad_kernel.h"
#include "paragraphic/paragraphic_presets.h"

namespace {

const uint32_t kRates[] = {1, 100, 8000, 11025, 22050, 32000, 44100, 48000, 96000, 192000, 4294967295u};
const int32_t kFrequencies[] = {20, 21, 100, 1000, 7349, 11025, 14999, 15000, 20000};
const int32_t kGains[] = {-250, -1, 1, 250};
const int32_t kWidths[] = {3, 10, 25};

EditContext ContextAt(uint32_t rate)
{
    EditContext context;
    memset(&context, 0, sizeof context);
    context.sampleRate = rate;
    return context;
}

// The largest pole radius of 1 - a1 z^-1 + a2 z^-2.
double PoleRadius(double a1, double a2)
{
    const double discriminant = a1 * a1 - 4.0 * a2;
    if (discriminant < 0.0)
        return sqrt(a2);
    const double root = sqrt(discriminant);
    return fmax(fabs(a1 + root), fabs(a1 - root)) / 2.0;
}

void ExpectUsableBand(const BandCoefficients& c)
{
    EXPECT_EQ(c.y1, 0.0);
    EXPECT_EQ(c.y2, 0.0);
    for (double value : {c.a1, c.a2, c.b0, c.g})
        EXPECT_TRUE(isfinite(value));
    EXPECT_LT(PoleRadius(c.a1, c.a2), 1.0);
}

void ExpectUsableStage(const ShelfCoefficients& c)
{
    EXPECT_EQ(c.w1, 0.0);
    EXPECT_EQ(c.w2, 0.0);
    for (double value : {c.a1, c.a2, c.bLow, c.bHigh, c.d, c.e})
        EXPECT_TRUE(isfinite(value));
    EXPECT_LT(PoleRadius(c.a1, c.a2), 1.0);
}

// Settings with every band, both shelves, all at one frequency, gain and width.
ParagraphicSettings Everything(int32_t frequency, int32_t gain, int32_t width)
{
    ParagraphicSettings s = ParagraphicDefaults();
    for (int k = 0; k < PARAGRAPHIC_BAND_COUNT; ++k) {
        s.bandGain[k] = gain;
        s.bandFrequency[k] = frequency;
        s.bandWidth[k] = width;
    }
    s.lowShelfOn = s.highShelfOn = 1;
    s.lowShelfFrequency = frequency > 15000 ? 15000 : frequency;
    s.highShelfFrequency = frequency;
    s.lowShelfGain = s.highShelfGain = gain;
    return s;
}

TEST(SectionStability, EverySettingAtEveryRateGivesStableFiniteSections)
{
    for (uint32_t rate : kRates)
        for (int32_t frequency : kFrequencies)
            for (int32_t gain : kGains)
                for (int32_t width : kWidths) {
                    SCOPED_TRACE(::testing::Message()
                                 << frequency << " Hz " << gain << " width " << width << " at " << rate);
                    const EditContext context = ContextAt(rate);
                    const ParagraphicSettings settings = Everything(frequency, gain, width);
                    ChannelFilter filter;
                    DesignParagraphicFilter(&context, &settings, &filter);
                    for (const BandSection& band : filter.bands) {
                        ASSERT_NE(band.active, 0);
                        ExpectUsableBand(band.coefficients);
                    }
                    ExpectUsableStage(filter.lowShelf.first);
                    ExpectUsableStage(filter.highShelf.first);
                }
}

// Full-scale noise for a long run through the hardest filters: the memories stay finite and
// bounded, so the filter never runs away.
TEST(SectionStability, HardFiltersStayBoundedOnFullScaleNoise)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    const struct {
        uint32_t rate;
        int32_t frequency, gain, width;
    } cases[] = {{192000, 20, 250, 3},   {192000, 20, -250, 25},  {44100, 20, 250, 3},     {44100, 15000, 250, 25},
                 {32000, 15000, 250, 3}, {30002, 15000, -250, 3}, {22051, 11025, 250, 25}, {8000, 3999, 250, 3}};
    std::vector<int16_t> block(4096);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frequency << " Hz " << c.gain << " at " << c.rate);
        const EditContext context = ContextAt(c.rate);
        const ParagraphicSettings settings = Everything(c.frequency, c.gain, c.width);
        ChannelFilter filter;
        DesignParagraphicFilter(&context, &settings, &filter);
        const OutputMix mix{1.0, 0.0};
        for (int round = 0; round < 50; ++round) {
            for (int16_t& s : block)
                s = static_cast<int16_t>(sample(random));
            FilterFrames(block.data(), 1, &mix, filter.bands, &filter.lowShelf, &filter.highShelf,
                         static_cast<int32_t>(block.size()));
        }
        for (const BandSection& band : filter.bands) {
            EXPECT_LT(fabs(band.coefficients.y1), 1e14);
            EXPECT_LT(fabs(band.coefficients.y2), 1e14);
        }
        for (const ShelfSection* shelf : {&filter.lowShelf, &filter.highShelf})
            for (const ShelfCoefficients* stage : {&shelf->first, &shelf->second}) {
                EXPECT_LT(fabs(stage->w1), 1e14);
                EXPECT_LT(fabs(stage->w2), 1e14);
            }
    }
}

// A band or shelf at or above half the rate, or a rate of 1 Hz, is left out bit for bit.
TEST(SectionStability, FrequenciesTheRateCannotHoldPassTheSignalUnchanged)
{
    const struct {
        uint32_t rate;
        int32_t frequency;
    } cases[] = {{22050, 15000}, {22050, 11025}, {30000, 15000}, {8000, 4000}, {1, 20}, {32000, 20000}};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    for (const auto& c : cases)
        for (int32_t gain : {250, -250}) {
            SCOPED_TRACE(::testing::Message() << c.frequency << " Hz " << gain << " at " << c.rate);
            const EditContext context = ContextAt(c.rate);
            ParagraphicSettings settings = Everything(c.frequency, gain, 10);
            ChannelFilter filter;
            DesignParagraphicFilter(&context, &settings, &filter);
            std::vector<int16_t> block(2048), original;
            for (int16_t& s : block)
                s = static_cast<int16_t>(sample(random));
            original = block;
            const OutputMix mix{1.0, 0.0};
            // The low shelf is limited to 15000 Hz; only sections above half the rate take part.
            if (settings.lowShelfFrequency / double(c.rate) < 0.5)
                filter.lowShelf.kind = ShelfOff;
            FilterFrames(block.data(), 1, &mix, filter.bands, &filter.lowShelf, &filter.highShelf, 2048);
            EXPECT_EQ(block, original);
        }
}

}  // namespace
