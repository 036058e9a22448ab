// The frequency-sampling curve design and its helpers: the inverse FFT, the quantisation and
// the shape of the sampled curve.
#include <math.h>

#include "design/curve_design.h"
#include "curve_reference.h"
#include "design/design_codes.h"
#include "design_fixture.h"
#include "fir_response.h"
#include "base/heap_block.h"
#include "heap_watch.h"
#include "design/inverse_fft.h"
#include "design/kernel_quantize.h"

namespace {

TEST(InverseFft, UnitSpectrumGivesOneOverNEverywhere)
{
    for (int32_t n : {2, 8, 4096}) {
        std::vector<ComplexValue> a(n, ComplexValue{0.0, 0.0});
        a[0].re = 1.0;
        ASSERT_EQ(InverseFft(a.data(), n), DESIGN_OK);
        for (const ComplexValue& v : a) {
            EXPECT_EQ(v.re, 1.0 / n);
            EXPECT_EQ(v.im, 0.0);
        }
    }
}

// Against the definition a[k] = 1/n sum A[j] e^(+2 pi i jk/n), on a spectrum with no symmetry.
TEST(InverseFft, MatchesTheDirectSum)
{
    const int32_t n = 64;
    std::vector<ComplexValue> a(n);
    for (int32_t j = 0; j < n; ++j)
        a[j] = {sin(0.37 * j * j + 1.0), cos(1.3 * j) - 0.25};
    const std::vector<ComplexValue> spectrum = a;
    ASSERT_EQ(InverseFft(a.data(), n), DESIGN_OK);
    for (int32_t k = 0; k < n; ++k) {
        std::complex<double> sum = 0.0;
        for (int32_t j = 0; j < n; ++j)
            sum += std::complex<double>(spectrum[j].re, spectrum[j].im) * std::polar(1.0, 2.0 * kTestPi * j * k / n);
        sum /= n;
        EXPECT_NEAR(a[k].re, sum.real(), 1e-13);
        EXPECT_NEAR(a[k].im, sum.imag(), 1e-13);
    }
}

TEST(InverseFft, OrderZeroIsRefused)
{
    ComplexValue one = {1.0, 0.0};
    EXPECT_EQ(InverseFft(&one, 1), DESIGN_INTERNAL_MISC);
}

TEST(DbToLinear, IsTenToTheTwentiethOfTheLevel)
{
    EXPECT_DOUBLE_EQ(DbToLinear(0.0), 1.0);
    EXPECT_DOUBLE_EQ(DbToLinear(-20.0), 0.1);
    EXPECT_NEAR(DbToLinear(6.0), 1.99526231, 1e-8);
}

// A kernel of heap blocks, as the designers leave it for quantisation.
class QuantizeTest : public DesignTest {
protected:
    FirKernel* KernelWith(std::vector<float> taps, uint16_t bits = KERNEL_QUANT_BITS)
    {
        InitDesignState(&slot_);
        slot_ = static_cast<FirKernel*>(AllocHeapBlock(sizeof(FirKernel)));
        slot_->floatTaps = static_cast<float*>(AllocHeapBlock(sizeof(float) * taps.size()));
        std::copy(taps.begin(), taps.end(), slot_->floatTaps);
        slot_->tapCount = static_cast<int32_t>(taps.size());
        slot_->quantBits = bits;
        return slot_;
    }
};

TEST_F(QuantizeTest, PeakAboveOneDividesTheGain)
{
    FirKernel* kernel = KernelWith({0.5f, 2.0f, -1.0f, 0.25f});
    ASSERT_EQ(QuantizeKernel(kernel, 0.5f), DESIGN_OK);
    // gain 0.5 / peak 2.0 = 0.25; the fixed-point scale uses Pg = 2.0 * 0.25.
    EXPECT_EQ(kernel->intTaps[1], 16380);
    EXPECT_EQ(kernel->intTaps[0], 4095);
    EXPECT_EQ(kernel->intTaps[2], -8190);
    EXPECT_EQ(kernel->intTaps[3], 2048);  // 2047.5 rounds away from zero
    EXPECT_EQ(kernel->floatTaps[1], 0.5f);
    EXPECT_EQ(kernel->floatTaps[0], 0.125f);
    EXPECT_EQ(kernel->floatTaps[2], -0.25f);
}

// The fixed-point copy is scaled by the gain alone once a peak above 1 has divided it: a large
// peak with a deep cut saturates at the 32-bit range instead of overflowing.
TEST_F(QuantizeTest, AHugePeakWithADeepCutSaturatesTheFixedPointCopy)
{
    FirKernel* kernel = KernelWith({4000.0f, -4000.0f, 1.0f});
    ASSERT_EQ(QuantizeKernel(kernel, 1e-3f), DESIGN_OK);
    EXPECT_EQ(kernel->intTaps[0], INT32_MAX);
    EXPECT_EQ(kernel->intTaps[1], INT32_MIN);
    EXPECT_EQ(kernel->intTaps[2], 4095000);  // 4095 x 1 / 1e-3, in range
    EXPECT_FLOAT_EQ(kernel->floatTaps[0], 1e-3f);
}

TEST_F(QuantizeTest, PeakBelowOneKeepsTheGain)
{
    FirKernel* kernel = KernelWith({0.5f, -0.25f});
    ASSERT_EQ(QuantizeKernel(kernel, 2.0f), DESIGN_OK);
    EXPECT_EQ(kernel->floatTaps[0], 1.0f);
    EXPECT_EQ(kernel->floatTaps[1], -0.5f);
    // Pg = 0.5 * 2.0, so 4095 * 0.5 = 2047.5 and 4095 * -0.25 = -1023.75.
    EXPECT_EQ(kernel->intTaps[0], 2048);
    EXPECT_EQ(kernel->intTaps[1], -1024);
}

TEST_F(QuantizeTest, BadBitCountsAndEmptyKernelsAreRefusedUntouched)
{
    for (uint16_t bits : {0, 13}) {
        FirKernel* kernel = KernelWith({0.5f, 0.25f}, bits);
        EXPECT_EQ(QuantizeKernel(kernel, 1.0f), DESIGN_COEFFICIENT_ERROR);
        EXPECT_EQ(kernel->intTaps, nullptr);
        EXPECT_EQ(kernel->floatTaps[0], 0.5f);
        ReleaseKernel(&slot_);
    }
    FirKernel* empty = KernelWith({0.5f});
    empty->tapCount = 0;
    EXPECT_EQ(QuantizeKernel(empty, 1.0f), DESIGN_COEFFICIENT_ERROR);
}

TEST_F(QuantizeTest, AllZeroTapsAreRefusedAfterAllocating)
{
    FirKernel* kernel = KernelWith({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(QuantizeKernel(kernel, 1.0f), DESIGN_INTERNAL_MISC);
    EXPECT_NE(kernel->intTaps, nullptr);
}

TEST_F(QuantizeTest, CurveModeOnlyWindowsTheFloatTaps)
{
    FirKernel* kernel = KernelWith(std::vector<float>(8, 1.0f));
    gDesignState.curveMode = 1;
    gDesignState.windowLength = 4;
    ASSERT_EQ(QuantizeKernel(kernel, 1.0f), DESIGN_OK);
    const float expected[8] = {1.0f, 0.54f + 0.46f * 0.70710678f, 0.54f, 0.54f - 0.46f * 0.70710678f, 0.08f, 1, 1, 1};
    for (int32_t k = 0; k < 8; ++k) {
        EXPECT_NEAR(kernel->floatTaps[k], expected[k], 1e-6) << k;
        EXPECT_EQ(kernel->intTaps[k], static_cast<int32_t>(4095 * expected[k] + 0.5)) << k;
    }
}

using CurveDesign = DesignTest;

TEST_F(CurveDesign, AccuracyPicksTheKernelLength)
{
    const double gains[EQ_BANDS_PER_SET] = {0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    const int32_t lengths[3] = {500, 1000, 2000};
    for (int32_t accuracy = 0; accuracy < 3; ++accuracy) {
        FilterDesignSpec spec = CurveRequest(gains, accuracy);
        ASSERT_EQ(DesignFilter(&spec, Format(44100), &slot_), DESIGN_OK);
        EXPECT_EQ(slot_->tapCount, lengths[accuracy]);
        EXPECT_EQ(slot_->quantBits, 12);
        EXPECT_EQ(gDesignState.windowLength, lengths[accuracy]);
        EXPECT_EQ(gDesignState.curveMode, 1);
        ReleaseKernel(&slot_);
    }
}

// The transform has 4096 points up to 16000 Hz and 8192 above: the kernel's fixed-point copy
// has one entry per point.
TEST_F(CurveDesign, GridSizeFollowsTheSampleRate)
{
    const double gains[EQ_BANDS_PER_SET] = {0, 0, 0, 0, 6, 0, 0, 0, 0, 0};
    for (float rate : {16000.0f, 16001.0f}) {
        FilterDesignSpec spec = CurveRequest(gains, 0);
        spec.bands[0][9].enabled = spec.bands[1][9].enabled = 0;  // above Nyquist
        ASSERT_EQ(DesignFilter(&spec, Format(rate), &slot_), DESIGN_OK);
        // The heap may round a block up, never down.
        const size_t bytes = GlobalSize(GlobalHandle(slot_->intTaps));
        if (rate > 16000.0f) {
            EXPECT_GE(bytes, sizeof(int32_t) * 8192);
        } else {
            EXPECT_LT(bytes, sizeof(int32_t) * 8192);
        }
        ReleaseKernel(&slot_);
    }
}

TEST_F(CurveDesign, AllZeroGainsAreRefusedBeforeAnyAllocation)
{
    const double gains[EQ_BANDS_PER_SET] = {};
    FilterDesignSpec spec = CurveRequest(gains);
    spec.bands[0][3].gainDb = 5.0;
    spec.bands[0][3].enabled = 0;  // a disabled band does not count
    const uint64_t blocks = LiveHeapBlocks();
    EXPECT_EQ(DesignFilter(&spec, Format(44100), &slot_), DESIGN_ALL_BANDS_ZERO);
    EXPECT_EQ(slot_, nullptr);
    EXPECT_EQ(LiveHeapBlocks(), blocks);
    OdUiProgressPhase phase;
    ASSERT_TRUE(OdUiScript_GetProgressPhase(0, &phase));
    EXPECT_STREQ(phase.title, "Designing EQ Curve");
    EXPECT_EQ(phase.total, 0);
    EXPECT_EQ(phase.positionCount, 0);
    EXPECT_TRUE(phase.ended);
}

TEST_F(CurveDesign, NegativeGainsOfTheTwoLowestBandsAreDoubledInTheRequest)
{
    const double gains[EQ_BANDS_PER_SET] = {-10, 10, -10, 0, 0, 0, 0, 0, 0, 0};
    FilterDesignSpec spec = CurveRequest(gains);
    ASSERT_EQ(DesignFilter(&spec, Format(44100), &slot_), DESIGN_OK);
    EXPECT_EQ(spec.bands[0][0].gainDb, -20.0);
    EXPECT_EQ(spec.bands[0][1].gainDb, 10.0);
    EXPECT_EQ(spec.bands[0][2].gainDb, -10.0);
    EXPECT_EQ(spec.bands[1][0].gainDb, -10.0);  // set 1 is not designed

    FilterDesignSpec second = CurveRequest(gains);
    second.bands[0][1].gainDb = -5.0;
    ReleaseKernel(&slot_);
    ASSERT_EQ(DesignFilter(&second, Format(44100), &slot_), DESIGN_OK);
    EXPECT_EQ(second.bands[0][1].gainDb, -10.0);
}

TEST_F(CurveDesign, ReportsFourPositionsOfItsBudget)
{
    const double gains[EQ_BANDS_PER_SET] = {0, 2, 0, 0, 4, 0, 0, 0, 0, -1};
    FilterDesignSpec spec = CurveRequest(gains);
    ASSERT_EQ(DesignFilter(&spec, Format(48000), &slot_), DESIGN_OK);
    EXPECT_EQ(gDesignState.progressBudget, 75);
    EXPECT_EQ(PhasePositions(0), (std::vector<int32_t>{25, 50, 75, 75}));
    EXPECT_EQ(gDesignState.activeBands, 10);
}

// A flat curve of +6 dB is a scaled impulse in the middle of the transform, so the kernel's
// response is flat at +6 dB too: the first tap carries it all.
TEST_F(CurveDesign, FlatCurveGivesAScaledImpulse)
{
    const double gains[EQ_BANDS_PER_SET] = {6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    FilterDesignSpec spec = CurveRequest(gains, 0);
    ASSERT_EQ(DesignFilter(&spec, Format(44100), &slot_), DESIGN_OK);
    const double g = DbToLinear(6.0);
    // The one sample at zero just below Nyquist takes g / M from the impulse.
    EXPECT_NEAR(slot_->floatTaps[0], g * (1.0 - 1.0 / 4096), 1e-6);
    for (int32_t k = 1; k < slot_->tapCount; ++k)
        ASSERT_LT(fabs(slot_->floatTaps[k]), 2.1 * g / 4096) << k;
    EXPECT_EQ(slot_->intTaps[0], 4095);
}

// With the top three bands disabled the curve holds band 6's gain from its flat top up to
// Nyquist: exactly the curve of the same bands enabled at band 6's gain.
TEST_F(CurveDesign, DisabledTopBandsCarryTheLastActiveGain)
{
    const double gains[EQ_BANDS_PER_SET] = {0, 0, 3, 0, 0, 0, -12, -12, -12, -12};
    FilterDesignSpec carried = CurveRequest(gains);
    for (int32_t b = 7; b < 10; ++b) {
        carried.bands[0][b].enabled = 0;
        carried.bands[0][b].gainDb = 0.0;
    }
    ASSERT_EQ(DesignFilter(&carried, Format(44100), &slot_), DESIGN_OK);
    EXPECT_EQ(gDesignState.activeBands, 7);
    const std::vector<float> carriedTaps(slot_->floatTaps, slot_->floatTaps + slot_->tapCount);
    ReleaseKernel(&slot_);

    FilterDesignSpec explicitTop = CurveRequest(gains);
    ASSERT_EQ(DesignFilter(&explicitTop, Format(44100), &slot_), DESIGN_OK);
    EXPECT_EQ(gDesignState.activeBands, 10);
    EXPECT_EQ(std::vector<float>(slot_->floatTaps, slot_->floatTaps + slot_->tapCount), carriedTaps);
    EXPECT_LT(ToDb(Magnitude(carriedTaps.data(), 2000, 16000.0 / 44100)), -11.0);
}

// The kernel of a small case against the curve computed from its definition (curve_reference.h):
// every tap, so that a change of a single interpolation step shows. A band exactly at the
// Nyquist frequency (4 kHz at 8000 Hz, 2 kHz at 4000 Hz) passes validation but is not counted:
// its gain must leave no trace.
TEST_F(CurveDesign, TapsFollowTheCurveOfItsDefinition)
{
    struct Case {
        float rate;
        int32_t activeBands;
    } cases[] = {{8000.0f, 7}, {4000.0f, 6}};
    for (const Case& c : cases) {
        const double gains[EQ_BANDS_PER_SET] = {3, -4, 6, -6, 2, 10, -8, 15, 0, 0};
        FilterDesignSpec spec = CurveRequest(gains, 0);
        for (int32_t set = 0; set < EQ_BAND_SETS; ++set) {
            for (int32_t b = c.activeBands + 1; b < EQ_BANDS_PER_SET; ++b)
                spec.bands[set][b].enabled = 0;  // above Nyquist, as the Graphic EQ leaves them
        }
        ASSERT_EQ(DesignFilter(&spec, Format(c.rate), &slot_), DESIGN_OK) << c.rate;
        EXPECT_EQ(gDesignState.activeBands, c.activeBands) << c.rate;
        ASSERT_EQ(slot_->tapCount, 500);

        const double designed[EQ_BANDS_PER_SET] = {3, -8, 6, -6, 2, 10, -8, 15, 0, 0};  // band 1's cut doubled
        const std::vector<double> expected =
            ReferenceCurveTaps(ReferenceCurve(designed, c.activeBands, c.rate), slot_->tapCount);
        double peak = 0.0;
        for (double tap : expected)
            peak = fmax(peak, fabs(tap));
        for (int32_t k = 0; k < slot_->tapCount; ++k)
            ASSERT_NEAR(slot_->floatTaps[k], expected[k], 1e-6 * peak) << c.rate << " Hz, tap " << k;
        ReleaseKernel(&slot_);
    }
}

// The Graphic EQ's presets, designed at 44.1 kHz and measured at the band centres. The curve is
// followed only as closely as frequency sampling with this window allows (the deep cuts of the
// first preset come out far shallower than asked); what the design gives is pinned to 0.005 dB,
// so that any change to the curve, its sampling, the transform or the window shows.
TEST_F(CurveDesign, GraphicPresetsAtTheBandCentres)
{
    struct Preset {
        int32_t accuracy;
        int32_t tenths[EQ_BANDS_PER_SET];
        double measuredDb[EQ_BANDS_PER_SET];
    };
    const Preset presets[] = {
        {2,
         {-600, -600, -100, 0, 0, 0, 0, 0, 0, 0},
         {-15.8162, -8.5471, -3.2722, 0.7105, 0.1462, 0.0349, 0.0086, 0.0020, 0.0004, -0.0002}},
        {2,
         {0, 15, 60, 15, 0, 0, 0, 0, 0, 0},
         {0.2289, 1.9524, 6.0056, 1.8191, 0.1251, 0.0263, 0.0058, 0.0015, 0.0002, -0.0001}},
        {2,
         {0, 0, 0, 0, 0, 0, 30, 60, 60, 60},
         {0.0003, 0.0022, 0.0083, 0.0340, 0.1430, 0.7592, 3.6845, 6.1368, 6.0233, 6.0017}},
        {1,
         {0, 0, 0, 0, 40, 60, 40, 0, 0, 0},
         {0.0061, 0.0258, 0.1029, 0.6246, 4.2379, 6.0123, 4.3145, 0.3412, 0.0562, 0.0046}},
        {1,
         {0, 0, 0, 0, 0, 0, 0, -60, -120, -120},
         {0.0001, 0.0004, 0.0016, 0.0063, 0.0258, 0.1099, 0.6335, -3.9150, -9.7919, -11.7929}},
        {1,
         {0, 0, 0, 0, -40, -60, -40, 0, 0, 0},
         {0.0019, 0.0074, 0.0367, 0.2272, -3.6254, -5.9727, -3.4071, 0.1199, 0.0190, 0.0012}},
    };
    int32_t row = 1;
    for (const Preset& preset : presets) {
        double gains[EQ_BANDS_PER_SET];
        for (int32_t b = 0; b < EQ_BANDS_PER_SET; ++b)
            gains[b] = preset.tenths[b] * 0.1;
        FilterDesignSpec spec = CurveRequest(gains, preset.accuracy);
        ASSERT_EQ(DesignFilter(&spec, Format(44100), &slot_), DESIGN_OK);
        for (int32_t b = 0; b < EQ_BANDS_PER_SET; ++b) {
            const double measured = ToDb(Magnitude(slot_->floatTaps, slot_->tapCount, GraphicCentre(b) / 44100.0));
            EXPECT_NEAR(measured, preset.measuredDb[b], 0.005) << "preset " << row << " band " << b;
        }
        ReleaseKernel(&slot_);
        ++row;
    }
}

}  // namespace
