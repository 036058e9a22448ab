// Frequency responses of designed sections, in double precision, from the z-transform of the
// kernel's recurrences (nothing here knows how the coefficients were designed):
//   band        y = b0 v + a1 y1 - a2 y2, out = v + g (y - y1)   H = 1 + g b0 (1 - z^-1) / D
//   low stage   w = bLow v / D, out = d v + e w  |  d v + e (v - w)
//   high stage  w = bHigh v / D, out = d v + e (w - 2 w1 + w2)   H = d + e bHigh (1 - z^-1)^2 / D
// with D(z) = 1 - a1 z^-1 + a2 z^-2, evaluated at z = e^(i angle), angle in radians per sample.
#pragma once

#include <complex>

#include "paragraphic/biquad_design.h"
#include "test_math.h"

std::complex<double> BandResponse(const BandCoefficients& band, double angle);
std::complex<double> LowStageResponse(const ShelfCoefficients& stage, ShelfKind kind, double angle);
std::complex<double> HighStageResponse(const ShelfCoefficients& stage, double angle);

// Gain in dB of a whole shelf (both identical stages) at `angle`.
double LowShelfDb(const ShelfSection& shelf, double angle);
double HighShelfDb(const ShelfSection& shelf, double angle);

double Db(std::complex<double> response);

// Radians per sample of `hz` at `rate`.
inline double AngleOf(double hz, double rate)
{
    return 2.0 * kTestPi * hz / rate;
}

// The angle in (lo, hi) where f crosses `level`, by bisection; f must be on opposite sides at
// the two ends.
template <typename F>
double CrossingBetween(F f, double level, double lo, double hi)
{
    const bool lowBelow = f(lo) < level;
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (lo + hi);
        if ((f(mid) < level) == lowBelow)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}
