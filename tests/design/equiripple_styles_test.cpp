// The four Parametric styles: the length estimate with its odd-length rule, clamp and retry,
// and what the designed filters do against the request, measured on their response.
#include <math.h>
#include <stdio.h>

#include <random>

#include "design/design_codes.h"
#include "design_fixture.h"
#include "equiripple_check.h"
#include "design/equiripple_styles.h"
#include "base/heap_block.h"
#include "design/kernel_quantize.h"
#include "design/remez_design.h"

namespace {

struct LengthCase {
    const char* name;
    FilterDesignSpec spec;
    float rate;
    int32_t taps;
};

std::vector<LengthCase> LengthCases()
{
    return {
        {"low-pass high accuracy", ParametricRequest(STYLE_LOW_PASS, 1000, 2000, 0, 0, -60, 1), 44100, 97},
        {"low-pass medium accuracy", ParametricRequest(STYLE_LOW_PASS, 1000, 2000, 0, 0, -60, 4), 44100, 24},
        {"low-pass raised to the minimum", ParametricRequest(STYLE_LOW_PASS, 1000, 2000, 0, 0, -60, 15), 44100, 15},
        {"high-pass made odd", ParametricRequest(STYLE_HIGH_PASS, 2000, 4000, 0, 0, -40, 1), 44100, 37},
        {"band-pass narrower transition", ParametricRequest(STYLE_BAND_PASS, 500, 1000, 4000, 5000, -60, 1), 44100,
         208},
        {"band-pass medium", ParametricRequest(STYLE_BAND_PASS, 500, 1000, 4000, 5000, -60, 4), 44100, 52},
        {"band-reject made odd", ParametricRequest(STYLE_BAND_REJECT, 1000, 1500, 3000, 4000, -30, 1), 44100, 125},
        // 973 taps asked for: a high-pass clamps to the largest odd length.
        {"high-pass clamped odd", ParametricRequest(STYLE_HIGH_PASS, 100, 150, 0, 0, -60, 1), 22050, 511},
        {"low-pass clamped", ParametricRequest(STYLE_LOW_PASS, 100, 150, 0, 0, -60, 1), 22050, 512},
        // A wide transition and little rejection estimate next to nothing.
        {"tiny estimate", ParametricRequest(STYLE_LOW_PASS, 1000, 15000, 0, 0, -1, 1), 44100, 15},
    };
}

using EquirippleLengths = DesignTest;

TEST_F(EquirippleLengths, EstimateOddRuleAndClamp)
{
    for (const LengthCase& c : LengthCases()) {
        FirKernel* unused = nullptr;
        InitDesignState(&unused);
        int32_t taps = 0;
        EXPECT_EQ(EquirippleLength(&c.spec, Format(c.rate), &taps), DESIGN_OK) << c.name;
        EXPECT_EQ(taps, c.taps) << c.name;
    }
}

TEST_F(EquirippleLengths, DesignsHaveTheEstimatedLength)
{
    for (const LengthCase& c : LengthCases()) {
        if (c.taps > 300)
            continue;  // the clamped ones are designed below and in the benchmark
        FilterDesignSpec spec = c.spec;
        ASSERT_EQ(DesignFilter(&spec, Format(c.rate), &slot_), DESIGN_OK) << c.name;
        EXPECT_EQ(slot_->tapCount, c.taps) << c.name;
        EXPECT_EQ(slot_->quantBits, 12) << c.name;
        EXPECT_NE(slot_->intTaps, nullptr) << c.name;
        ReleaseKernel(&slot_);
    }
}

TEST_F(EquirippleLengths, TheRequestKeepsHalfADecibelOfRipple)
{
    FilterDesignSpec spec = ParametricRequest(STYLE_LOW_PASS, 1000, 2000);
    spec.passRippleDb = 0.3;
    ASSERT_EQ(DesignFilter(&spec, Format(44100), &slot_), DESIGN_OK);
    EXPECT_EQ(spec.passRippleDb, 0.5);
    EXPECT_EQ(gDesignState.progressBudget, 25);
}

// Designs whose first exchange fails with 19 (the deviation stops growing): the retry is about
// a tenth longer, made odd for the styles that need it, and is not clamped. The two long
// band-pass requests were found by search and sit close to the edge between converging and
// failing: a change in the last bits of the arithmetic (another maths library) can move them.
struct RetryCase {
    const char* name;
    FilterDesignSpec spec;
    int32_t firstLength;
    int32_t code;
    int32_t taps;    // of the retry, when it succeeds
    int32_t phases;  // exchanges run
};

std::vector<RetryCase> RetryCases()
{
    return {
        {"short band-reject 15 -> 17",
         ParametricRequest(STYLE_BAND_REJECT, 7006.60645f, 14016.917f, 14268.2646f, 18710.8691f, -28.575261, 1), 15,
         DESIGN_OK, 17, 2},
        // The retry's exchange settles, but its coefficients miss the deviation it reached by far
        // (delivered, the filter erred by 35 in its pass band): refused.
        {"band-pass 466 -> 512 misses its deviation",
         ParametricRequest(STYLE_BAND_PASS, 825.695435f, 1030.76477f, 7920.21826f, 13702.4912f, -54.3125114, 1), 466,
         DESIGN_REMEZ_FAILED, 0, 2},
        {"band-pass 467 -> 513 is too long",
         ParametricRequest(STYLE_BAND_PASS, 825.695435f, 1030.32507f, 7920.21826f, 13702.4912f, -54.3125114, 1), 467,
         DESIGN_BAD_LENGTH, 0, 1},
    };
}

TEST_F(EquirippleLengths, FailedExchangeRetriesOnceLonger)
{
    for (const RetryCase& c : RetryCases()) {
        SCOPED_TRACE(c.name);
        OdUiScript_Reset();
        FilterDesignSpec spec = c.spec;
        int32_t first = 0;
        InitDesignState(&slot_);
        ASSERT_EQ(EquirippleLength(&spec, Format(44100), &first), DESIGN_OK);
        ASSERT_EQ(first, c.firstLength);
        const int32_t code = DesignFilter(&spec, Format(44100), &slot_);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(OdUiScript_ProgressPhaseCount(), c.phases);
        if (code == DESIGN_OK)
            EXPECT_EQ(slot_->tapCount, c.taps);
        else
            EXPECT_EQ(slot_, nullptr);
        ReleaseKernel(&slot_);
    }
}

// Largest |A(f) - 1| of a symmetric filter over [lower, upper].
double PassDeviation(const float* taps, int32_t count, double lower, double upper)
{
    double worst = 0.0;
    for (int32_t i = 0; i <= 2000; ++i)
        worst = fmax(worst, fabs(SymmetricAmplitude(taps, count, lower + (upper - lower) * i / 2000) - 1.0));
    return worst;
}

// 973 taps would be needed. An even length is zero at Nyquist, so the high-pass clamped to 512
// taps cannot pass the top of its band; clamped to 511 the top of the band, Nyquist included,
// ripples no more than the rest of the pass band.
TEST_F(EquirippleLengths, ClampedHighPassPassesNyquist)
{
    const float rate = 22050.0f;
    FilterDesignSpec spec = ParametricRequest(STYLE_HIGH_PASS, 100, 150, 0, 0, -60, 1);
    ASSERT_EQ(DesignFilter(&spec, Format(rate), &slot_), DESIGN_OK);
    ASSERT_EQ(slot_->tapCount, 511);
    const double lower = 150.0 / rate;
    const double body = PassDeviation(slot_->floatTaps, 511, lower, 0.45);
    const double top = PassDeviation(slot_->floatTaps, 511, 0.45, 0.5);
    printf("[ mend ] 511 taps: pass deviation %.3f up to 0.45, %.3f above\n", body, top);
    EXPECT_LE(top, 1.05 * body);
    EXPECT_NEAR(SymmetricAmplitude(slot_->floatTaps, 511, 0.5), 1.0, 1.05 * body);

    // The same bands at 512 taps, as the unmended clamp would have designed them.
    FirKernel* even = static_cast<FirKernel*>(AllocHeapBlock(sizeof(FirKernel)));
    const double stopWeight = (1.0 - pow(10.0, -0.025 * 0.5)) / DbToLinear(-60.0);
    const double edges[4] = {0.0, 100.0 / rate, lower, 0.5}, desired[2] = {0.0, 1.0}, weights[2] = {stopWeight, 1.0};
    ASSERT_EQ(DesignRemezFilter(512, 2, 16, even, edges, desired, weights), DESIGN_OK);
    const double evenTop = PassDeviation(even->floatTaps, 512, 0.45, 0.4999);
    printf("[ mend ] 512 taps: pass deviation %.3f from 0.45 to just below Nyquist\n", evenTop);
    EXPECT_GT(evenTop, 0.5);  // more than 6 dB down
    EXPECT_NEAR(SymmetricAmplitude(even->floatTaps, 512, 0.5), 0.0, 1e-6);
    ReleaseKernel(&even);
}

// The pass (desired 1) and stop (desired 0) bands of a style between its edges, in cycles per
// sample; the weights are unused here.
std::vector<TargetBand> StyleBands(int32_t style, double e1, double e2, double e3, double e4)
{
    switch (style) {
    case STYLE_BAND_PASS:
        return {{0, e1, 0, 1}, {e2, e3, 1, 1}, {e4, 0.5, 0, 1}};
    case STYLE_BAND_REJECT:
        return {{0, e1, 1, 1}, {e2, e3, 0, 1}, {e4, 0.5, 1, 1}};
    case STYLE_LOW_PASS:
        return {{0, e1, 1, 1}, {e2, 0.5, 0, 1}};
    default:
        return {{0, e1, 0, 1}, {e2, 0.5, 1, 1}};
    }
}

// Each style against its request, on random requests whose length was not clamped and whose
// exchange settled. The stop weight K = dp / ds makes an equiripple design err by the same
// factor of the request in pass and stop bands; whether that factor is at most 1, i.e. whether
// the request is met, depends on how well the length estimate judged it, so it is reported.
// Designs with a peak tap above 1 are scaled down as a whole by the quantisation; they are
// counted and left out.
TEST_F(EquirippleLengths, SettledDesignsAgainstTheRequest)
{
    std::mt19937 random(7311);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double rate = 44100.0;
    const double passAsked = 1.0 - pow(10.0, -0.025 * 0.5);
    int32_t checked = 0, met = 0, scaledDown = 0;
    double worstFactor = 0.0;
    for (int32_t trial = 0; trial < 40; ++trial) {
        const int32_t style = trial % 4;
        const double reject = -20.0 - 40.0 * unit(random);
        // Transitions of 10 to 70 % of their lower edge, as validation wants at least 10 %.
        const double f1 = rate * (0.01 + 0.14 * unit(random));
        const double w1 = f1 * (0.1 + 0.6 * unit(random));
        const double f3 = f1 + w1 + rate * (0.02 + 0.1 * unit(random));
        const double w2 = f3 * (0.1 + 0.6 * unit(random));
        if (f3 + w2 >= 0.49 * rate)
            continue;
        FilterDesignSpec spec =
            ParametricRequest(style, float(f1), float(f1 + w1), float(f3), float(f3 + w2), reject, 1);
        OdUiScript_Reset();
        ReleaseKernel(&slot_);
        ASSERT_EQ(DesignFilter(&spec, Format(float(rate)), &slot_), DESIGN_OK) << trial;
        const std::vector<int32_t> positions = PhasePositions(OdUiScript_ProgressPhaseCount() - 1);
        if (positions.size() < 2 || positions[positions.size() - 2] > 25 || slot_->tapCount >= 511)
            continue;
        float peak = 0.0f;
        for (int32_t i = 0; i < slot_->tapCount; ++i)
            peak = fmaxf(peak, fabsf(slot_->floatTaps[i]));
        if (fabsf(peak - 1.0f) < 1e-6f) {
            ++scaledDown;
            continue;
        }
        ++checked;

        const double stopAsked = DbToLinear(reject);
        const double e1 = spec.f1 / rate, e2 = spec.f2 / rate, e3 = spec.f3 / rate, e4 = spec.f4 / rate;
        const std::vector<TargetBand> bands = StyleBands(style, e1, e2, e3, e4);
        double pass = 0.0, stop = 0.0;
        for (const TargetBand& b : bands) {
            for (int32_t i = 0; i <= 4000; ++i) {
                const double a =
                    SymmetricAmplitude(slot_->floatTaps, slot_->tapCount, b.lower + (b.upper - b.lower) * i / 4000);
                if (b.desired > 0)
                    pass = fmax(pass, fabs(a - 1.0));
                else
                    stop = fmax(stop, fabs(a));
            }
        }
        const double passFactor = pass / passAsked, stopFactor = stop / stopAsked;
        printf("[ request ] style %d, %3d taps: ripple %.4f of %.4f, stop %6.1f of %6.1f dB: factor %.2f\n", style,
               slot_->tapCount, pass, passAsked, ToDb(stop), reject, passFactor);
        EXPECT_NEAR(stopFactor / passFactor, 1.0, 0.05) << trial;
        worstFactor = fmax(worstFactor, fmax(passFactor, stopFactor));
        if (passFactor <= 1.0 && stopFactor <= 1.0)
            ++met;
    }
    printf("[ request ] %d settled designs: %d meet the request, worst factor %.2f; %d scaled down by their peak\n",
           checked, met, worstFactor, scaledDown);
    EXPECT_GE(checked, 20);
}

}  // namespace
