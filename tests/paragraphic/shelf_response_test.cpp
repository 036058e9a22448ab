// The shelves as a listener meets them, measured from the designed stage coefficients through the
// kernel's stage formulas, with both identical stages: the whole gain at one end, unity at the
// other, half the gain at the corner, and a steepness that follows the shape.
#include <gtest/gtest.h>

#include <math.h>

#include <random>
#include <vector>

#include "paragraphic/biquad_design.h"
#include "paragraphic/paragraphic_presets.h"
#include "reference_kernel.h"
#include "section_response.h"

namespace {

using ShelfFunction = int32_t(ODLAPI*)(ShelfCoefficients*, const SectionDesignParams*);

struct ShelfCase {
    bool low;
    double rate, corner, gainDb;  // gainDb of the whole shelf
};

std::ostream& operator<<(std::ostream& out, const ShelfCase& c)
{
    return out << (c.low ? "low" : "high") << " shelf " << c.corner << " Hz " << c.gainDb << " dB at " << c.rate;
}

ShelfFunction FunctionFor(bool low, bool boost)
{
    if (low)
        return boost ? OdSig_FindLowShelfBoostCoeffs : OdSig_FindLowShelfCutCoeffs;
    return boost ? OdSig_FindHiShelfBoostCoeffs : OdSig_FindHiShelfCutCoeffs;
}

// The shape each shelf is designed with (low boost 0.7, cut 0.1; high boost 0.7, cut 0.3).
double DesignShape(bool low, bool boost)
{
    return boost ? 0.7 : (low ? 0.1 : 0.3);
}

ShelfSection Designed(const ShelfCase& c, double shape)
{
    const bool boost = c.gainDb > 0;
    const SectionDesignParams params{c.corner / c.rate, c.gainDb, shape};
    ShelfSection shelf;
    shelf.kind = boost ? ShelfBoost : ShelfCut;
    FunctionFor(c.low, boost)(&shelf.first, &params);
    shelf.second = shelf.first;
    return shelf;
}

double ShelfDb(const ShelfCase& c, const ShelfSection& shelf, double angle)
{
    return c.low ? LowShelfDb(shelf, angle) : HighShelfDb(shelf, angle);
}

// The largest slope of the shelf's response in dB per octave.
double SteepestSlope(const ShelfCase& c, const ShelfSection& shelf)
{
    const double corner = AngleOf(c.corner, c.rate);
    double steepest = 0.0, previous = NAN, previousAngle = 0.0;
    for (int i = 0; i <= 6000; ++i) {
        const double angle = corner * pow(2.0, -10.0 + 14.0 * i / 6000.0);
        if (angle >= kTestPi)
            break;
        const double db = ShelfDb(c, shelf, angle);
        if (!isnan(previous))
            steepest = fmax(steepest, fabs(db - previous) / log2(angle / previousAngle));
        previous = db;
        previousAngle = angle;
    }
    return steepest;
}

// How far the response strays beyond the range between 0 dB and the gain, in dB.
double Swing(const ShelfCase& c, const ShelfSection& shelf)
{
    const double top = fmax(0.0, c.gainDb), bottom = fmin(0.0, c.gainDb);
    double swing = 0.0;
    for (int i = 1; i < 8000; ++i) {
        const double db = ShelfDb(c, shelf, kTestPi * i / 8000.0);
        swing = fmax(swing, fmax(db - top, bottom - db));
    }
    for (int i = 0; i <= 2000; ++i) {  // the low corners, on a finer scale
        const double angle = AngleOf(c.corner, c.rate) * pow(2.0, -8.0 + 8.0 * i / 2000.0);
        const double db = ShelfDb(c, shelf, angle);
        swing = fmax(swing, fmax(db - top, bottom - db));
    }
    return swing;
}

void CheckShelf(const ShelfCase& c)
{
    SCOPED_TRACE(::testing::Message() << c);
    const bool boost = c.gainDb > 0;
    const ShelfSection shelf = Designed(c, DesignShape(c.low, boost));
    const double atDc = ShelfDb(c, shelf, 0.0), atHalfRate = ShelfDb(c, shelf, kTestPi);
    EXPECT_NEAR(c.low ? atDc : atHalfRate, c.gainDb, 0.1);
    EXPECT_NEAR(c.low ? atHalfRate : atDc, 0.0, 0.1);

    // Half the gain at the corner (for the low shelf up to a few hundredths of an octave off in
    // the narrow band of corners that its form cannot reach exactly).
    auto response = [&](double angle) { return ShelfDb(c, shelf, angle); };
    const double halfway = CrossingBetween(response, c.gainDb / 2.0, 1e-12, kTestPi);
    EXPECT_NEAR(log2(halfway / AngleOf(c.corner, c.rate)), 0.0, c.low ? 0.03 : 0.001);

    // The swing beside the transition that the shape pays for (shelf_design.h).
    const double allowed = boost ? 0.21 : (c.low ? 0.01 : 0.06);
    EXPECT_LE(Swing(c, shelf), allowed * fabs(c.gainDb));
}

TEST(Shelves, ChosenShelvesAcrossTheRange)
{
    for (bool low : {true, false})
        for (double rate : {8000.0, 32000.0, 44100.0, 96000.0})
            for (double corner : {20.0, 80.0, 300.0, 2500.0, 7000.0, 11025.0, 15000.0, 20000.0})
                for (double gain : {25.0, 6.0, 0.1, -0.1, -6.0, -25.0})
                    if (corner / rate < 0.5)
                        CheckShelf({low, rate, corner, gain});
}

// The low shelf's corner is hardest to place high up, from a seventh to a third of the rate,
// where the direct form runs out of room and the mirrored one takes over; the largest gains show
// it most. The design works on the corner as a fraction of the rate, so one rate serves, on a
// grid fine enough (0.006 octaves) for the narrow stretches where a change of the limits shows.
TEST(Shelves, LowShelfCornersFromASeventhToAThirdOfTheRate)
{
    const int steps = 200;
    for (int step = 0; step <= steps; ++step)
        for (double gain : {25.0, -25.0})
            CheckShelf({true, 44100.0, 44100.0 / 7.0 * pow(7.0 / 3.0, double(step) / steps), gain});
}

TEST(Shelves, SeededRandomSettings)
{
    std::mt19937 random(1222);
    const double rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 192000};
    std::uniform_int_distribution<int> rate(0, 9), lowCorner(20, 15000), highCorner(20, 20000), gain(-250, 249),
        side(0, 1);
    int checked = 0;
    while (checked < 300) {
        const bool low = side(random) == 1;
        const int tenths = gain(random);
        const ShelfCase c{low, rates[rate(random)], double(low ? lowCorner(random) : highCorner(random)),
                          (tenths >= 0 ? tenths + 1 : tenths) * 0.1};
        if (c.corner / c.rate >= 0.5)
            continue;
        CheckShelf(c);
        ++checked;
    }
}

TEST(Shelves, PresetShelvesAtCommonRates)
{
    for (double rate : {8000.0, 22050.0, 44100.0, 48000.0})
        for (int32_t row = 0; row < PARAGRAPHIC_PRESET_COUNT; ++row) {
            const ParagraphicSettings& s = ParagraphicPresetAt(row)->settings;
            if (s.lowShelfOn != 0 && s.lowShelfGain != 0 && s.lowShelfFrequency / rate < 0.5)
                CheckShelf({true, rate, double(s.lowShelfFrequency), s.lowShelfGain * 0.1});
            if (s.highShelfOn != 0 && s.highShelfGain != 0 && s.highShelfFrequency / rate < 0.5)
                CheckShelf({false, rate, double(s.highShelfFrequency), s.highShelfGain * 0.1});
        }
}

TEST(Shelves, ALargerShapeIsSteeper)
{
    for (bool low : {true, false})
        for (double gain : {25.0, 6.0, -6.0, -25.0}) {
            const ShelfCase c{low, 44100, 441, gain};
            SCOPED_TRACE(::testing::Message() << c);
            double previous = 0.0;
            for (double shape : {0.1, 0.3, 0.7, 1.0}) {
                const double slope = SteepestSlope(c, Designed(c, shape));
                EXPECT_GT(slope, previous + (shape > 0.1 ? 0.01 : 0.0)) << "shape " << shape;
                previous = slope;
            }
        }
}

TEST(Shelves, CutsAreFirstOrderAndBoostsSteeperThanTheCutOfTheSameSize)
{
    for (bool low : {true, false})
        for (double size : {6.0, 25.0}) {
            const ShelfCase boost{low, 44100, 441, size}, cut{low, 44100, 441, -size};
            const double boostSlope = SteepestSlope(boost, Designed(boost, DesignShape(low, true)));
            const double cutSlope = SteepestSlope(cut, Designed(cut, DesignShape(low, false)));
            // Two first-order stages are never steeper than 2 x 6.02 dB per octave.
            EXPECT_LT(cutSlope, 12.04) << cut;
            EXPECT_GT(boostSlope, cutSlope) << boost;
        }
}

// The response evaluation itself: the z-transform of each stage formula against the discrete
// Fourier transform of the stage's impulse response, run through the plain recurrence.
TEST(Shelves, ResponseEvaluationMatchesTheRecurrences)
{
    const SectionDesignParams params{0.02, -9.0, 0.3};
    const SectionDesignParams boostParams{0.02, 9.0, 0.7};
    ShelfCoefficients lowCut, lowBoost, high;
    OdSig_FindLowShelfCutCoeffs(&lowCut, &params);
    OdSig_FindLowShelfBoostCoeffs(&lowBoost, &boostParams);
    OdSig_FindHiShelfCutCoeffs(&high, &params);
    const struct {
        ShelfCoefficients stage;
        int form;  // 0 low boost, 1 low cut, 2 high
    } stages[] = {{lowBoost, 0}, {lowCut, 1}, {high, 2}};
    constexpr int kLength = 1 << 14;
    const double height = 1e9;  // keeps the zeroing of tiny memories far below the tail
    for (const auto& s : stages) {
        ShelfCoefficients running = s.stage;
        std::vector<double> impulse(kLength);
        for (int n = 0; n < kLength; ++n) {
            const double v = n == 0 ? height : 0.0;
            impulse[n] = (s.form == 2 ? ReferenceHighStage(v, &running)
                                      : ReferenceLowStage(v, s.form == 0 ? ShelfBoost : ShelfCut, &running)) /
                         height;
        }
        for (double angle : {0.01, 0.12, 0.5, 2.0, 3.1}) {
            std::complex<double> sum = 0.0;
            for (int n = 0; n < kLength; ++n)
                sum += impulse[n] * std::polar(1.0, -angle * n);
            const std::complex<double> expected =
                s.form == 2 ? HighStageResponse(s.stage, angle)
                            : LowStageResponse(s.stage, s.form == 0 ? ShelfBoost : ShelfCut, angle);
            EXPECT_NEAR(std::abs(sum - expected), 0.0, 1e-6) << "form " << s.form << " at " << angle;
        }
    }
}

}  // namespace
