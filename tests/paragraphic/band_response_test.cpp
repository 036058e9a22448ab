// The peaking band as a listener meets it, measured from the designed coefficients through the
// kernel's band formula: the gain at the centre, the centre as the peak, the width between the
// half-gain points, unity far from the band.
#include <gtest/gtest.h>

#include <math.h>

#include <random>
#include <vector>

#include "paragraphic/paragraphic_presets.h"
#include "reference_kernel.h"
#include "section_response.h"

namespace {

struct BandCase {
    double rate, centre, gainDb, octaves;
};

std::ostream& operator<<(std::ostream& out, const BandCase& c)
{
    return out << c.centre << " Hz " << c.gainDb << " dB " << c.octaves << " oct at " << c.rate;
}

BandCoefficients Designed(const BandCase& c)
{
    const SectionDesignParams params{c.centre / c.rate, c.gainDb, 1.0 / c.octaves};
    BandCoefficients band;
    OdSig_FindBandPassCoeffs(&band, &params);
    return band;
}

double GainDb(const BandCoefficients& band, double angle)
{
    return Db(BandResponse(band, angle));
}

// The ideal analog band with the same centre, gain and half-gain points W octaves apart,
// centred geometrically: |H|^2 = ((w0^2 - w^2)^2 + G^2 B^2 w^2) / ((w0^2 - w^2)^2 + B^2 w^2),
// whose half-gain points w1, w2 satisfy w2 - w1 = B sqrt(G), w1 w2 = w0^2.
double AnalogGainDb(const BandCase& c, double hz)
{
    const double g = pow(10.0, c.gainDb / 20.0);
    const double spread = pow(2.0, c.octaves / 2.0);
    const double b = c.centre * (spread - 1.0 / spread) / sqrt(g);
    const double d = c.centre * c.centre - hz * hz;
    return 10.0 * log10((d * d + g * g * b * b * hz * hz) / (d * d + b * b * hz * hz));
}

// Half-gain points of a band whose peak lies at `centre` (radians per sample); the upper one is
// NAN when it lies beyond half the rate.
struct Edges {
    double lower, upper;
};

Edges HalfGainEdges(const BandCoefficients& band, double centre, double gainDb)
{
    auto size = [&](double angle) { return fabs(GainDb(band, angle)); };
    const double half = fabs(gainDb) / 2.0;
    Edges edges;
    edges.lower = CrossingBetween(size, half, 1e-12, centre);
    edges.upper = size(kTestPi) < half ? CrossingBetween(size, half, centre, kTestPi) : NAN;
    return edges;
}

// The requested band fits comfortably below half the rate.
bool WellBelowHalfRate(const BandCase& c)
{
    return c.centre * pow(2.0, c.octaves / 2.0) <= c.rate / 4.0;
}

void CheckBand(const BandCase& c)
{
    SCOPED_TRACE(::testing::Message() << c);
    const BandCoefficients band = Designed(c);
    const double centre = AngleOf(c.centre, c.rate);

    EXPECT_NEAR(GainDb(band, centre), c.gainDb, 0.01);
    EXPECT_NEAR(std::abs(BandResponse(band, 0.0)), 1.0, 1e-12);

    // The centre is the peak (or the trough): nothing goes beyond the requested gain.
    double furthest = 0.0;
    for (int i = 0; i <= 4000; ++i) {
        const double angle = centre * pow(2.0, -8.0 + 10.0 * i / 4000.0);
        if (angle < kTestPi)
            furthest = fmax(furthest, fabs(GainDb(band, angle)));
    }
    EXPECT_LE(furthest, fabs(c.gainDb) + 1e-6);

    const Edges edges = HalfGainEdges(band, centre, c.gainDb);
    if (WellBelowHalfRate(c)) {
        ASSERT_FALSE(isnan(edges.upper));
        EXPECT_NEAR(log2(edges.upper / edges.lower), c.octaves, 0.05 * c.octaves);
        // Far below the band, the level is at least as close to unity as the ideal band's there.
        for (double below : {16.0, 64.0}) {
            const double hz = c.centre / below;
            EXPECT_LE(fabs(GainDb(band, AngleOf(hz, c.rate))), fabs(AnalogGainDb(c, hz)) + 0.01)
                << "at " << hz << " Hz";
        }
    } else {
        // Never wider than asked, and never more than half the gain at half the rate.
        if (!isnan(edges.upper)) {
            EXPECT_LE(log2(edges.upper / edges.lower), c.octaves * 1.0001);
        }
        EXPECT_LE(fabs(GainDb(band, kTestPi)), fabs(c.gainDb) / 2.0 + 1e-3);
    }
}

TEST(PeakingBand, ChosenBandsAcrossTheRange)
{
    const BandCase cases[] = {
        {44100, 100, 25, 2.5},   {44100, 20, 25, 0.3},    {44100, 1000, -25, 1.0},  {44100, 60, -25, 0.3},
        {44100, 1209, -25, 0.3}, {44100, 5000, 25, 1.0},  {44100, 10000, 12, 1.0},  {44100, 15000, 3, 0.7},
        {44100, 15000, 25, 2.5}, {48000, 2200, 3.4, 1.8}, {8000, 3400, -2.8, 2.5},  {32000, 15000, 25, 1.0},
        {96000, 20, -0.1, 2.5},  {192000, 20, 0.1, 0.3},  {22050, 11000, -25, 0.3}, {11025, 5000, 25, 2.5},
    };
    for (const BandCase& c : cases)
        CheckBand(c);
}

TEST(PeakingBand, SeededRandomSettings)
{
    std::mt19937 random(20261222);
    const double rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 192000};
    std::uniform_int_distribution<int> rate(0, 9), frequency(20, 15000), gain(-250, 249), width(3, 25);
    int checked = 0;
    while (checked < 300) {
        const int tenths = gain(random);
        BandCase c{rates[rate(random)], double(frequency(random)), (tenths >= 0 ? tenths + 1 : tenths) * 0.1,
                   width(random) / 10.0};
        if (c.centre / c.rate >= 0.5)
            continue;  // passes the signal on (section_stability_test)
        CheckBand(c);
        ++checked;
    }
}

TEST(PeakingBand, PresetBandsAtCommonRates)
{
    for (double rate : {8000.0, 22050.0, 44100.0, 48000.0})
        for (int32_t row = 0; row < PARAGRAPHIC_PRESET_COUNT; ++row) {
            const ParagraphicSettings& s = ParagraphicPresetAt(row)->settings;
            for (int k = 0; k < PARAGRAPHIC_BAND_COUNT; ++k)
                if (s.bandGain[k] != 0 && s.bandFrequency[k] / rate < 0.5)
                    CheckBand({rate, double(s.bandFrequency[k]), s.bandGain[k] * 0.1, s.bandWidth[k] / 10.0});
        }
}

// The response evaluation itself: the z-transform of the band formula against the discrete
// Fourier transform of the band's impulse response, run through the plain recurrence.
TEST(PeakingBand, ResponseEvaluationMatchesTheRecurrence)
{
    BandCoefficients band = Designed({44100, 3000, 9, 1.2});
    const BandCoefficients designed = band;
    constexpr int kLength = 1 << 14;
    std::vector<double> impulse(kLength);
    const double height = 1e9;  // keeps the zeroing of tiny memories far below the tail
    for (int n = 0; n < kLength; ++n)
        impulse[n] = ReferenceBand(n == 0 ? height : 0.0, &band) / height;
    for (double angle : {0.05, 0.4, 0.43, 1.3, 3.0}) {
        std::complex<double> sum = 0.0;
        for (int n = 0; n < kLength; ++n)
            sum += impulse[n] * std::polar(1.0, -angle * n);
        EXPECT_NEAR(std::abs(sum - BandResponse(designed, angle)), 0.0, 1e-6) << angle;
    }
}

}  // namespace
