// The oracle of the convolver tests: the filter's output summed plainly, and what rounding and
// saturation make of it.
#pragma once

#include <math.h>
#include <stdint.h>

#include <vector>

// y_t = sum over k of taps[k] x_(t-k), with x silent before its first sample, for t over x.
inline std::vector<double> ConvolvedPlainly(const std::vector<int16_t>& x, const std::vector<float>& taps)
{
    std::vector<double> y(x.size(), 0.0);
    for (size_t t = 0; t < x.size(); ++t)
        for (size_t k = 0; k < taps.size() && k <= t; ++k)
            y[t] += static_cast<double>(taps[k]) * x[t - k];
    return y;
}

inline int32_t RoundedToSixteenBits(double v)
{
    const double r = round(v);  // halves away from zero
    return r > 32767 ? 32767 : r < -32768 ? -32768 : static_cast<int32_t>(r);
}

// Within this distance of a rounding boundary either neighbour is a right answer: the engine's
// order of summation, or its transform, may land on the other side.
constexpr double kBoundaryMargin = 1e-6;

inline bool RoundsTo(double v, int32_t sample)
{
    return sample == RoundedToSixteenBits(v - kBoundaryMargin) || sample == RoundedToSixteenBits(v + kBoundaryMargin);
}
