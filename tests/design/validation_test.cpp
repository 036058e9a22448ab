// Validation: each test in its order, the first failure's code, and nothing changed by a refusal.
#include <string.h>

#include "design/design_codes.h"
#include "design_fixture.h"
#include "design/design_validation.h"
#include "heap_watch.h"

namespace {

const double kFlat[EQ_BANDS_PER_SET] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3};

struct ValidationCase {
    const char* name;
    FilterDesignSpec spec;
    SignalFormat format;
    int32_t expected;
};

FilterDesignSpec LowPass(float f1, float f2)
{
    return ParametricRequest(STYLE_LOW_PASS, f1, f2);
}

FilterDesignSpec BandPass(float f1, float f2, float f3, float f4)
{
    return ParametricRequest(STYLE_BAND_PASS, f1, f2, f3, f4);
}

template <typename Change>
FilterDesignSpec With(FilterDesignSpec spec, Change change)
{
    change(spec);
    return spec;
}

FilterDesignSpec CurveWithWildSecondSet()
{
    return With(CurveRequest(kFlat), [](FilterDesignSpec& s) { s.bands[1][4].gainDb = 100.0; });
}

std::vector<ValidationCase> Cases()
{
    const SignalFormat stereo = Format(44100.0f);
    const SignalFormat mono = Format(44100.0f, 1);
    return {
        {"second set ignored for mono", CurveWithWildSecondSet(), mono, DESIGN_OK},
        {"second set checked for stereo", CurveWithWildSecondSet(), stereo, DESIGN_GAIN_OUT_OF_BOUNDS},
        {"disabled band ignored",
         With(CurveRequest(kFlat),
              [](FilterDesignSpec& s) {
                  s.bands[0][2] = EqBand{-1.0f, -100.0, 0};
                  s.bands[1][3] = EqBand{-1.0f, -100.0, 0};
              }),
         stereo, DESIGN_OK},
        {"band exactly at Nyquist",
         With(CurveRequest(kFlat), [](FilterDesignSpec& s) { s.bands[0][9].frequency = 22050.0f; }), stereo, DESIGN_OK},
        {"band above Nyquist",
         With(CurveRequest(kFlat), [](FilterDesignSpec& s) { s.bands[0][9].frequency = 22051.0f; }), stereo,
         DESIGN_ABOVE_NYQUIST},
        {"negative band frequency",
         With(CurveRequest(kFlat), [](FilterDesignSpec& s) { s.bands[0][0].frequency = -1.0f; }), stereo,
         DESIGN_ABOVE_NYQUIST},
        {"frequency tested before gain",
         With(CurveRequest(kFlat),
              [](FilterDesignSpec& s) {
                  s.bands[0][5].frequency = 30000.0f;
                  s.bands[0][5].gainDb = -90.0;
              }),
         stereo, DESIGN_ABOVE_NYQUIST},
        {"band gains at both limits",
         With(CurveRequest(kFlat),
              [](FilterDesignSpec& s) {
                  s.bands[0][0].gainDb = -60.0;
                  s.bands[0][1].gainDb = 20.0;
              }),
         stereo, DESIGN_OK},
        {"band gain below -60", With(CurveRequest(kFlat), [](FilterDesignSpec& s) { s.bands[0][3].gainDb = -60.01; }),
         stereo, DESIGN_GAIN_OUT_OF_BOUNDS},
        {"band gain above 20", With(CurveRequest(kFlat), [](FilterDesignSpec& s) { s.bands[0][3].gainDb = 20.01; }),
         stereo, DESIGN_GAIN_OUT_OF_BOUNDS},
        {"channel 3 before anything else",
         With(LowPass(1000, 1001),
              [](FilterDesignSpec& s) {
                  s.channelSelect = 3;
                  s.style = 9;
              }),
         stereo, DESIGN_BAD_CHANNEL},
        {"channel -1", With(LowPass(1000, 2000), [](FilterDesignSpec& s) { s.channelSelect = -1; }), stereo,
         DESIGN_BAD_CHANNEL},
        {"style 4 before the widths", With(LowPass(1000, 1001), [](FilterDesignSpec& s) { s.style = 4; }), stereo,
         DESIGN_BAD_FILTER_TYPE},
        {"relative width 0.099", LowPass(1000, 1099), stereo, DESIGN_FREQUENCIES_TOO_CLOSE},
        {"relative width 0.11", LowPass(1000, 1110), stereo, DESIGN_OK},
        {"9 Hz apart", LowPass(50, 59), stereo, DESIGN_FREQUENCIES_TOO_CLOSE},
        {"9.5 Hz apart", LowPass(50, 59.5f), stereo, DESIGN_OK},
        {"second transition too narrow", BandPass(1000, 2000, 3000, 3200), stereo, DESIGN_FREQUENCIES_TOO_CLOSE},
        {"width test before order test", BandPass(1000, 900, 2000, 2500), stereo, DESIGN_FREQUENCIES_TOO_CLOSE},
        {"widths before the gain", With(LowPass(1000, 1050), [](FilterDesignSpec& s) { s.totalGainDb = 30.0; }), stereo,
         DESIGN_FREQUENCIES_TOO_CLOSE},
        {"total gain above 20 before the reject level",
         With(LowPass(1000, 2000),
              [](FilterDesignSpec& s) {
                  s.totalGainDb = 20.5;
                  s.rejectDb = -70.0;
              }),
         stereo, DESIGN_GAIN_OUT_OF_BOUNDS},
        {"total gain below -60", With(LowPass(1000, 2000), [](FilterDesignSpec& s) { s.totalGainDb = -60.5; }), stereo,
         DESIGN_GAIN_OUT_OF_BOUNDS},
        {"reject -60 passes", LowPass(1000, 2000), stereo, DESIGN_OK},
        {"reject below -60", With(LowPass(1000, 2000), [](FilterDesignSpec& s) { s.rejectDb = -60.5; }), stereo,
         DESIGN_TOO_MUCH_REJECTION},
        {"no reject and no gain",
         With(LowPass(1000, 2000),
              [](FilterDesignSpec& s) {
                  s.rejectDb = 0.0;
                  s.passRippleDb = 0.9;
              }),
         stereo, DESIGN_ALL_BANDS_ZERO},
        {"no reject but a gain",
         With(LowPass(1000, 2000),
              [](FilterDesignSpec& s) {
                  s.rejectDb = 0.0;
                  s.totalGainDb = -0.1;
              }),
         stereo, DESIGN_OK},
        {"ripple 0.3", With(LowPass(1000, 2000), [](FilterDesignSpec& s) { s.passRippleDb = 0.3; }), stereo, DESIGN_OK},
        {"ripple 0.5", With(LowPass(1000, 2000), [](FilterDesignSpec& s) { s.passRippleDb = 0.5; }), stereo, DESIGN_OK},
        {"ripple 0.29", With(LowPass(1000, 2000), [](FilterDesignSpec& s) { s.passRippleDb = 0.29; }), stereo,
         DESIGN_RIPPLE_OUT_OF_BOUNDS},
        {"ripple 0.51 before the order",
         With(BandPass(1000, 2000, 1500, 3000), [](FilterDesignSpec& s) { s.passRippleDb = 0.51; }), stereo,
         DESIGN_RIPPLE_OUT_OF_BOUNDS},
        {"four edges out of order", BandPass(1000, 2000, 1500, 3000), stereo, DESIGN_WRONG_ORDER},
        {"order before Nyquist", BandPass(1000, 2000, 1500, 30000), stereo, DESIGN_WRONG_ORDER},
        {"low-pass edge exactly at Nyquist", LowPass(20000, 22050), stereo, DESIGN_ABOVE_NYQUIST},
        {"band-pass f4 at Nyquist", BandPass(1000, 2000, 3000, 22050), stereo, DESIGN_ABOVE_NYQUIST},
        {"two edges reversed below zero", LowPass(-50, -100), stereo, DESIGN_WRONG_ORDER},
    };
}

class ValidationOrder : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(ValidationOrder, ReturnsTheFirstFailingTest)
{
    const ValidationCase& c = GetParam();
    EXPECT_EQ(ValidateDesignSpec(&c.spec, c.format), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidationOrder, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ValidationCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(TransitionWidths, AZeroLowerEdgePassesTheRelativeTest)
{
    const FilterDesignSpec spec = ParametricRequest(STYLE_LOW_PASS, 0, 100);
    EXPECT_EQ(CheckTransitionWidths(&spec, Format(44100)), 0);
}

using RefusedRequest = DesignTest;

// A refused request leaves the request as it was, resets only what the reset always resets,
// allocates nothing, opens no progress display and leaves the slot empty.
TEST_F(RefusedRequest, ChangesNothing)
{
    for (const ValidationCase& c : Cases()) {
        if (c.expected == DESIGN_OK)
            continue;
        SCOPED_TRACE(c.name);
        OdUiScript_Reset();
        gDesignState.windowLength = 1234;
        gDesignState.progressBudget = 77;
        gDesignState.curveMode = 1;
        FilterDesignSpec spec;
        memcpy(&spec, &c.spec, sizeof spec);
        const uint64_t blocks = LiveHeapBlocks();

        EXPECT_EQ(DesignFilter(&spec, c.format, &slot_), c.expected);

        EXPECT_EQ(memcmp(&spec, &c.spec, sizeof spec), 0);
        EXPECT_EQ(slot_, nullptr);
        EXPECT_EQ(LiveHeapBlocks(), blocks);
        EXPECT_EQ(OdUiScript_ProgressPhaseCount(), 0);
        EXPECT_EQ(gDesignState.windowLength, 1234);
        EXPECT_EQ(gDesignState.progressBudget, 77);
        EXPECT_EQ(gDesignState.curveMode, 0);
        EXPECT_EQ(gDesignState.maxTaps, 512);
        EXPECT_EQ(gDesignState.minTaps, 15);
    }
}

}  // namespace
