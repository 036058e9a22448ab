// The frequency response of a set of taps, evaluated plainly in double precision: the oracle
// the design tests hold the designers to.
#pragma once

#include <math.h>
#include <stdint.h>

#include <complex>

#include "test_math.h"

// The real amplitude of a symmetric filter about its centre: its response without the delay.
inline double SymmetricAmplitude(const float* taps, int32_t count, double f)
{
    const double centre = (count - 1) / 2.0;
    double sum = 0.0;
    for (int32_t k = 0; k < count; ++k)
        sum += taps[k] * cos(2.0 * kTestPi * f * (k - centre));
    return sum;
}

// |H(f)| of the taps applied as a causal filter.
inline double Magnitude(const float* taps, int32_t count, double f)
{
    std::complex<double> sum = 0.0;
    for (int32_t k = 0; k < count; ++k)
        sum += static_cast<double>(taps[k]) * std::polar(1.0, -2.0 * kTestPi * f * k);
    return std::abs(sum);
}

inline double ToDb(double magnitude)
{
    return 20.0 * log10(magnitude);
}
