// The Remez exchange: length limits, its progress positions, a closed-form case, and the
// equiripple property of its designs checked on a dense grid in double precision.
#include <math.h>
#include <stdio.h>

#include <random>

#include "design/design_codes.h"
#include "design_fixture.h"
#include "equiripple_check.h"
#include "base/heap_block.h"
#include "glue/plugin_progress.h"
#include "design/remez_design.h"
#include "design/remez_internal.h"

namespace {

class RemezTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        InitDesignState(&slot_);
        slot_ = static_cast<FirKernel*>(AllocHeapBlock(sizeof(FirKernel)));
    }

    int32_t Design(int32_t n, const std::vector<TargetBand>& bands)
    {
        const BandArrays arrays = ArraysOf(bands);
        return DesignRemezFilter(n, static_cast<int32_t>(bands.size()), REMEZ_DEFAULT_DENSITY, slot_,
                                 arrays.edges.data(), arrays.desired.data(), arrays.weights.data());
    }

    bool TapsSymmetric() const
    {
        for (int32_t i = 0; i < slot_->tapCount; ++i)
            if (slot_->floatTaps[i] != slot_->floatTaps[slot_->tapCount - 1 - i])
                return false;
        return true;
    }
};

const double kPeakTolerance = 0.05;

const std::vector<TargetBand> kLowPass = {{0.0, 0.1, 1.0, 1.0}, {0.15, 0.5, 0.0, 10.0}};

TEST_F(RemezTest, LengthsOutsideThreeToMaxTapsAreRefusedUntouched)
{
    EXPECT_EQ(Design(2, kLowPass), DESIGN_BAD_LENGTH);
    EXPECT_EQ(Design(513, kLowPass), DESIGN_BAD_LENGTH);
    EXPECT_EQ(slot_->floatTaps, nullptr);
    EXPECT_EQ(slot_->tapCount, 0);
    EXPECT_EQ(OdUiScript_ProgressPhaseCount(), 0);
}

TEST_F(RemezTest, ThreeTapsAreDesigned)
{
    ASSERT_EQ(Design(3, kLowPass), DESIGN_OK);
    EXPECT_EQ(slot_->tapCount, 3);
    EXPECT_TRUE(TapsSymmetric());
    EXPECT_GT(slot_->floatTaps[1], 0.0f);
}

// A constant target is met exactly by the first interpolation: nothing beats a zero error, so
// the first search is final, position 25 follows position 1 and the filter is a unit impulse.
TEST_F(RemezTest, ConstantTargetSettlesAtOnceIntoAnImpulse)
{
    ASSERT_EQ(Design(7, {{0.0, 0.5, 1.0, 1.0}}), DESIGN_OK);
    const float impulse[7] = {0, 0, 0, 1, 0, 0, 0};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_NEAR(slot_->floatTaps[i], impulse[i], 1e-12) << i;
    EXPECT_EQ(PhasePositions(0), (std::vector<int32_t>{1, 25}));
    OdUiProgressPhase phase;
    ASSERT_TRUE(OdUiScript_GetProgressPhase(0, &phase));
    EXPECT_STREQ(phase.title, "Designing Filter");
    EXPECT_EQ(phase.total, 25);
    EXPECT_TRUE(phase.ended);
}

TEST_F(RemezTest, EveryUpdateStoresItsPositionInTheRecord)
{
    ASSERT_EQ(Design(31, kLowPass), DESIGN_OK);
    const std::vector<int32_t> positions = PhasePositions(0);
    ASSERT_GE(positions.size(), 3u);
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        EXPECT_EQ(positions[i], static_cast<int32_t>(i + 1));
    EXPECT_EQ(positions.back(), 25);
    EXPECT_EQ(gProgressRecord.lastPosition, 25);
}

// Four bands of odd desired values whose extremal set keeps changing: the 26th update stops the
// loop and the coefficients of the 25th iteration are kept, without an error.
TEST_F(RemezTest, StillChangingAfterTheLimitSucceeds)
{
    const std::vector<TargetBand> bands = {
        {0, 0.071920843830719811, 0, 40.693810164039213},
        {0.11220508183547787, 0.14212929843551747, 0.6748490893167034, 35.210651511604986},
        {0.17967358047110002, 0.2309417094428087, 0.88201183375388914, 12.718156524172796},
        {0.27850742921902027, 0.5, 0.62335056792627574, 37.708025074985088},
    };
    ASSERT_EQ(Design(69, bands), DESIGN_OK);
    std::vector<int32_t> expected;
    for (int32_t k = 1; k <= 26; ++k)
        expected.push_back(k);
    expected.push_back(25);
    EXPECT_EQ(PhasePositions(0), expected);
    EXPECT_TRUE(TapsSymmetric());
}

TEST_F(RemezTest, CancelLeavesNoTaps)
{
    OdUiScript_CancelProgressAt(2);
    EXPECT_EQ(Design(31, kLowPass), DESIGN_CANCELLED);
    EXPECT_EQ(slot_->floatTaps, nullptr);
    EXPECT_EQ(gProgressRecord.lastPosition, 2);
    OdUiProgressPhase phase;
    ASSERT_TRUE(OdUiScript_GetProgressPhase(0, &phase));
    EXPECT_TRUE(phase.ended);
}

// The two worked examples printed with the 1973 program [McClellan:1973], designed on its
// default grid of 16 points per term: a 24-tap low-pass (pass 0 to 0.08, stop 0.16 to 0.5, equal
// weights) and a 32-tap band-pass (stop 0 to 0.1, pass 0.2 to 0.35, stop 0.425 to 0.5, the stop
// bands weighted 10). Each response is given by its first half, h(1) to the centre, as printed
// there to eight digits; the taps are floats, which hold these to well within 1e-6.
//
// [McClellan:1973] J. H. McClellan, T. W. Parks, L. R. Rabiner, "A computer program for
//     designing optimum FIR linear phase digital filters", IEEE Transactions on Audio and
//     Electroacoustics AU-21(6), December 1973, pp. 506-526.
struct PublishedExample {
    const char* name;
    int32_t taps;
    std::vector<TargetBand> bands;
    std::vector<double> halfResponse;
};

const PublishedExample kPublishedExamples[] = {
    {"low-pass, 24 taps",
     24,
     {{0.0, 0.08, 1.0, 1.0}, {0.16, 0.5, 0.0, 1.0}},
     {0.33740917e-2, 0.14938299e-1, 0.10569360e-1, 0.25415067e-2, -0.15929392e-1, -0.34085343e-1, -0.38112177e-1,
      -0.14629169e-1, 0.40089541e-1, 0.11540713e+0, 0.18850752e+0, 0.23354606e+0}},
    {"band-pass, 32 taps",
     32,
     {{0.0, 0.1, 0.0, 10.0}, {0.2, 0.35, 1.0, 1.0}, {0.425, 0.5, 0.0, 10.0}},
     {-0.57534121e-2, 0.99027198e-3, 0.75733545e-2, -0.65141192e-2, 0.13960525e-1, 0.22951469e-2, -0.19994067e-1,
      0.71369560e-2, -0.39657363e-1, 0.11260114e-1, 0.66233643e-1, -0.10497223e-1, 0.85136133e-1, -0.12024993e+0,
      -0.29678577e+0, 0.30410917e+0}},
};

TEST_F(RemezTest, PublishedExamplesOfThe1973Program)
{
    for (const PublishedExample& example : kPublishedExamples) {
        SCOPED_TRACE(example.name);
        ReleaseKernel(&slot_);
        slot_ = static_cast<FirKernel*>(AllocHeapBlock(sizeof(FirKernel)));
        ASSERT_EQ(Design(example.taps, example.bands), DESIGN_OK);
        ASSERT_EQ(slot_->tapCount, example.taps);
        ASSERT_TRUE(TapsSymmetric());
        for (size_t i = 0; i < example.halfResponse.size(); ++i)
            EXPECT_NEAR(slot_->floatTaps[i], example.halfResponse[i], 1e-6) << "h(" << i + 1 << ")";
    }
}

// The exchange computes its weights side by side; each must be the one LagrangeWeight gives.
TEST(LagrangeWeights, MatchOneByOneWeightsExactly)
{
    for (int32_t n : {3, 9, 18, 257}) {
        std::vector<double> x(n + 2), lambda(n + 2);
        for (int32_t i = 1; i <= n; ++i)
            x[i] = cos(kTestPi * (i - 0.3 + 0.2 * sin(i)) / n);
        const int32_t m = (n - 2) / 15 + 1;
        ASSERT_TRUE(LagrangeWeights(n, m, x.data(), lambda.data()));
        for (int32_t k = 1; k <= n; ++k)
            ASSERT_EQ(lambda[k], LagrangeWeight(k, n, m, x.data())) << n << " " << k;
    }
    std::vector<double> twice = {0.0, 0.5, 0.1, 0.5, -0.7};
    std::vector<double> lambda(5);
    EXPECT_FALSE(LagrangeWeights(4, 1, twice.data(), lambda.data()));
    EXPECT_EQ(LagrangeWeight(1, 4, 1, twice.data()), DEGENERATE);
}

// Against the plain barycentric sum, and a point on an abscissa or a NaN degenerates.
TEST(BarycentricValue, MatchesThePlainSumAndDegenerates)
{
    const int32_t n = 21;
    std::vector<double> x(n + 1), y(n + 1), lambda(n + 1);
    for (int32_t i = 1; i <= n; ++i) {
        x[i] = cos(kTestPi * (i - 0.5) / n);
        y[i] = sin(3.0 * i);
    }
    for (int32_t k = 1; k <= n; ++k)
        lambda[k] = LagrangeWeight(k, n, 2, x.data());
    for (double f : {0.013, 0.2, 0.31, 0.49}) {
        double sumC = 0.0, sumCY = 0.0;
        for (int32_t i = 1; i <= n; ++i) {
            const double c = lambda[i] / (cos(2.0 * kTestPi * f) - x[i]);
            sumC += c;
            sumCY += c * y[i];
        }
        const double F[2] = {0.0, f};
        EXPECT_NEAR(BarycentricValue(1, n, F, x.data(), y.data(), lambda.data()), sumCY / sumC, 1e-12);
    }
    const double onNode[2] = {0.0, acos(x[7]) / (2.0 * kTestPi)};
    std::vector<double> exact = x;
    exact[7] = cos(2.0 * kTestPi * onNode[1]);
    EXPECT_TRUE(IsDegenerate(BarycentricValue(1, n, onNode, exact.data(), y.data(), lambda.data())));
    const double nan[2] = {0.0, NAN};
    EXPECT_TRUE(IsDegenerate(BarycentricValue(1, n, nan, x.data(), y.data(), lambda.data())));
}

// Two or three bands with transitions of one to three bins of 1/n, so that the deviations
// (about 0.1 down to 0.001) stand well above the rounding of the taps to float. An even length
// is zero at 0.5, so its top band is a stop band.
std::vector<TargetBand> RandomBands(std::mt19937& random, int32_t n)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const bool odd = n % 2 == 1;
    const bool threeBands = unit(random) < 0.5;
    const double width = (1.0 + 2.0 * unit(random)) / n;
    const double stopWeight = 1.0 + 30.0 * unit(random);
    if (threeBands) {
        const double a = 0.03 + 0.12 * unit(random), b = a + width, c = b + 0.05 + 0.1 * unit(random), d = c + width;
        const bool passMiddle = !odd || unit(random) < 0.5;
        const TargetBand pass = {0, 0, 1.0, 1.0}, stop = {0, 0, 0.0, stopWeight};
        TargetBand outer = passMiddle ? stop : pass, middle = passMiddle ? pass : stop;
        return {{0.0, a, outer.desired, outer.weight},
                {b, c, middle.desired, middle.weight},
                {d, 0.5, outer.desired, outer.weight}};
    }
    const double a = 0.05 + 0.3 * unit(random), b = a + width;
    const bool lowPass = !odd || unit(random) < 0.5;
    return {{0.0, a, lowPass ? 1.0 : 0.0, lowPass ? 1.0 : stopWeight},
            {b, 0.5, lowPass ? 0.0 : 1.0, lowPass ? stopWeight : 1.0}};
}

// Random band specifications, odd and even lengths: every design that converges must be
// equiripple on the dense grid, with r + 1 alternating peaks of one magnitude. The design only
// levels the error on its own grid of 16 points per term; between those points the error can
// rise a little above the level, hence the tolerance.
TEST_F(RemezTest, ConvergedDesignsAreEquiripple)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int32_t converged = 0;
    const int32_t trials = 24;
    for (int32_t trial = 0; trial < trials; ++trial) {
        const int32_t n = 15 + static_cast<int32_t>(unit(random) * 120);
        const bool odd = n % 2 == 1;
        const std::vector<TargetBand> bands = RandomBands(random, n);
        OdUiScript_Reset();
        ReleaseKernel(&slot_);
        slot_ = static_cast<FirKernel*>(AllocHeapBlock(sizeof(FirKernel)));
        const int32_t code = Design(n, bands);
        const std::vector<int32_t> positions = PhasePositions(0);
        const bool settled = code == DESIGN_OK && positions.size() >= 2 && positions[positions.size() - 2] <= 25;
        if (!settled)
            continue;
        ++converged;
        ASSERT_TRUE(TapsSymmetric());
        const int32_t r = n / 2 + (odd ? 1 : 0);
        const RippleMeasure m = MeasureRipple(slot_->floatTaps, n, bands, kPeakTolerance);
        EXPECT_GE(m.alternations, r + 1) << "trial " << trial << " n " << n << " bands " << bands.size();
        EXPECT_GE(m.smallestPeak, (1.0 - kPeakTolerance) * m.largest) << "trial " << trial;
        printf("trial %d n %d bands %zu alternations %d of %d, peaks %.4g..%.4g\n", trial, n, bands.size(),
               m.alternations, r + 1, m.smallestPeak, m.largest);
    }
    printf("[ equiripple ] %d of %d random designs converged\n", converged, trials);
    EXPECT_GE(converged, trials / 2);
}

}  // namespace
