// DesignParagraphicFilter and DesignPeakingBand: which coefficient function designs what, with
// which parameters, into which slot.
#include <gtest/gtest.h>

#include <string.h>

#include "paragraphic/biquad_design.h"
#include "paragraphic/biquad_kernel.h"
#include "paragraphic/paragraphic_presets.h"

namespace {

constexpr double kRate = 44100.0;

EditContext ContextAt(uint32_t rate)
{
    EditContext context;
    memset(&context, 0, sizeof context);
    context.sampleRate = rate;
    return context;
}

// A filter full of a recognisable pattern, so that untouched parts show.
ChannelFilter Scribbled()
{
    ChannelFilter filter;
    memset(&filter, 0x5a, sizeof filter);
    return filter;
}

template <typename Record>
bool SameBits(const Record& a, const Record& b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

BandCoefficients BandFrom(double frequency, double gainDb, double shape)
{
    const SectionDesignParams params{frequency, gainDb, shape};
    BandCoefficients band;
    OdSig_FindBandPassCoeffs(&band, &params);
    return band;
}

TEST(ParagraphicDesign, DefaultsDesignNothingAndTheKernelOnlyMixes)
{
    const EditContext context = ContextAt(44100);
    ChannelFilter filter = Scribbled();
    EXPECT_EQ(DesignParagraphicFilter(&context, &ParagraphicDefaults(), &filter), 1);
    for (const BandSection& band : filter.bands)
        EXPECT_EQ(band.active, 0);
    EXPECT_EQ(filter.lowShelf.kind, ShelfOff);
    EXPECT_EQ(filter.highShelf.kind, ShelfOff);

    int16_t samples[] = {1000, -1001, 32767, -32768};
    const OutputMix mix{0.5, 0.0};
    FilterFrames(samples, 1, &mix, filter.bands, &filter.lowShelf, &filter.highShelf, 4);
    EXPECT_EQ(samples[0], 500);
    EXPECT_EQ(samples[1], -500);
    EXPECT_EQ(samples[2], 16383);
    EXPECT_EQ(samples[3], -16384);
}

TEST(ParagraphicDesign, ActiveBandsArePackedToTheFrontInBandOrder)
{
    ParagraphicSettings settings = ParagraphicDefaults();
    settings.bandGain[1] = 30;
    settings.bandGain[3] = -60;
    const EditContext context = ContextAt(44100);
    ChannelFilter filter = Scribbled();
    DesignParagraphicFilter(&context, &settings, &filter);
    ASSERT_NE(filter.bands[0].active, 0);
    ASSERT_NE(filter.bands[1].active, 0);
    EXPECT_EQ(filter.bands[2].active, 0);
    EXPECT_EQ(filter.bands[3].active, 0);
    EXPECT_TRUE(SameBits(filter.bands[0].coefficients, BandFrom(300 / kRate, 3.0, 1.0)));
    EXPECT_TRUE(SameBits(filter.bands[1].coefficients, BandFrom(5000 / kRate, -6.0, 1.0)));
}

TEST(ParagraphicDesign, BandShapeIsTenOverTheWidth)
{
    const struct {
        int32_t width;
        double shape;
    } cases[] = {{25, 0.4}, {3, 10.0 / 3.0}, {10, 1.0}};
    for (const auto& c : cases) {
        BandSection section;
        EXPECT_EQ(DesignPeakingBand(-90, c.width, 2000, kRate, &section), 1);
        EXPECT_TRUE(SameBits(section.coefficients, BandFrom(2000 / kRate, -9.0, c.shape))) << c.width;
    }
}

TEST(ParagraphicDesign, ABandOfGainZeroIsInactiveAndUntouched)
{
    BandSection section;
    memset(&section, 0x5a, sizeof section);
    const BandSection before = section;
    EXPECT_EQ(DesignPeakingBand(0, 10, 1000, kRate, &section), 0);
    EXPECT_EQ(section.active, 0);
    EXPECT_TRUE(SameBits(section.coefficients, before.coefficients));
}

TEST(ParagraphicDesign, AShelfNeedsItsFlagAndANonZeroGain)
{
    const EditContext context = ContextAt(44100);
    ParagraphicSettings settings = ParagraphicDefaults();
    settings.lowShelfOn = 1;      // gain still 0
    settings.highShelfGain = 60;  // flag still 0
    ChannelFilter filter = Scribbled();
    DesignParagraphicFilter(&context, &settings, &filter);
    EXPECT_EQ(filter.lowShelf.kind, ShelfOff);
    EXPECT_EQ(filter.highShelf.kind, ShelfOff);

    settings.lowShelfOn = 7;  // any non-zero flag counts
    settings.lowShelfGain = -250;
    DesignParagraphicFilter(&context, &settings, &filter);
    EXPECT_EQ(filter.lowShelf.kind, ShelfCut);
}

TEST(ParagraphicDesign, ShelvesCallTheirFunctionWithItsShapeAndRepeatTheStage)
{
    const struct {
        bool low;
        int32_t frequency, gain;
        ShelfKind kind;
        int32_t(ODLAPI* function)(ShelfCoefficients*, const SectionDesignParams*);
        double shape;
    } cases[] = {
        {true, 250, 40, ShelfBoost, OdSig_FindLowShelfBoostCoeffs, 0.7},
        {true, 80, -250, ShelfCut, OdSig_FindLowShelfCutCoeffs, 0.1},
        {false, 7000, 30, ShelfBoost, OdSig_FindHiShelfBoostCoeffs, 0.7},
        {false, 8000, -60, ShelfCut, OdSig_FindHiShelfCutCoeffs, 0.3},
    };
    const EditContext context = ContextAt(44100);
    for (const auto& c : cases) {
        ParagraphicSettings settings = ParagraphicDefaults();
        if (c.low) {
            settings.lowShelfOn = 1;
            settings.lowShelfFrequency = c.frequency;
            settings.lowShelfGain = c.gain;
        } else {
            settings.highShelfOn = 1;
            settings.highShelfFrequency = c.frequency;
            settings.highShelfGain = c.gain;
        }
        ChannelFilter filter = Scribbled();
        DesignParagraphicFilter(&context, &settings, &filter);
        const ShelfSection& shelf = c.low ? filter.lowShelf : filter.highShelf;
        EXPECT_EQ(shelf.kind, c.kind);
        const SectionDesignParams params{c.frequency / kRate, c.gain * 0.1, c.shape};
        ShelfCoefficients expected;
        c.function(&expected, &params);
        EXPECT_TRUE(SameBits(shelf.first, expected)) << c.frequency;
        EXPECT_TRUE(SameBits(shelf.second, shelf.first)) << c.frequency;
        EXPECT_EQ((c.low ? filter.highShelf : filter.lowShelf).kind, ShelfOff);
    }
}

TEST(ParagraphicDesign, ARateOfZeroDesignsSectionsThatPassTheSignal)
{
    const EditContext context = ContextAt(0);
    ChannelFilter filter = Scribbled();
    DesignParagraphicFilter(&context, &ParagraphicPresetAt(4)->settings, &filter);
    int16_t samples[] = {12345, -23456, 7, 0};
    const OutputMix mix{1.0, 0.0};
    FilterFrames(samples, 1, &mix, filter.bands, &filter.lowShelf, &filter.highShelf, 4);
    EXPECT_EQ(samples[0], 12345);
    EXPECT_EQ(samples[1], -23456);
    EXPECT_EQ(samples[2], 7);
    EXPECT_EQ(samples[3], 0);
}

}  // namespace
