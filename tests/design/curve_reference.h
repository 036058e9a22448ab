// The Graphic curve design computed plainly from its definition, as an oracle for the designer:
// the piecewise-linear curve over the frequency points of table 2, sampled on the uniform grid,
// mirrored, taken back to time by the inverse DFT written as a sum of cosines, and windowed by
// the falling half of a Hamming window. No FFT, and no code of the designer.
#pragma once

#include <math.h>
#include <stdint.h>

#include <vector>

#include "fir_response.h"

// Frequency points of table 2 in hertz, entries 2 to 51: five per band (rising edge, three points
// of the flat top around the centre, falling edge).
const double kReferenceTable2[50] = {
    15.59446,    20.35,       31.5,       38.11435,    40.34446,    45.18891,   50.9287,    63.0,       75.2287,
    80.68891,    85.59705,    98.90616,   125.0,       151.40616,   160.09705,  170.19411,  180.81232,  250.0,
    312.81232,   320.19409,   330.38821,  360.62463,   500.0,       625.62463,  640.38818,  650.77643,  751.24927,
    1000.0,      1181.24927,  1280.77637, 1200.55286,  1302.49854,  2000.0,     2402.49854, 2561.55273, 2600.10571,
    2704.99707,  4000.0,      5004.99707, 5123.10547,  5246.21143,  5409.99414, 8000.0,     9809.99414, 10246.21094,
    11492.42285, 12219.98828, 16000.0,    19819.98828, 20492.42188,
};

// The sampled curve S[0..M-1] for `gainsDb` of the first `activeBands` bands (as designed: the
// two lowest bands' cuts already doubled).
inline std::vector<double> ReferenceCurve(const double* gainsDb, int32_t activeBands, double sampleRate)
{
    const int32_t m = sampleRate > 16000.0 ? 4096 : 2048;
    double f[53] = {0.0, 0.0};
    for (int32_t k = 2; k <= 51; ++k)
        f[k] = kReferenceTable2[k - 2] / sampleRate;
    f[52] = 0.5;

    double h[53];
    for (double& value : h)
        value = 1.0;
    for (int32_t i = 0; i < activeBands; ++i) {
        const double g = pow(10.0, gainsDb[i] / 20.0);
        h[5 * i + 2] = (g + h[5 * i + 1]) / 2.0;
        h[5 * i + 3] = h[5 * i + 4] = h[5 * i + 5] = g;
        h[5 * i + 6] = i + 1 < activeBands ? (g + pow(10.0, gainsDb[i + 1] / 20.0)) / 2.0 : g;
    }
    h[0] = h[1] = h[2] = h[3];
    for (int32_t k = 5 * activeBands + 1; k <= 52; ++k)
        h[k] = h[5 * activeBands];

    std::vector<double> s(static_cast<size_t>(m), 0.0);
    double x = 0.0;
    int32_t k = 1;
    for (int32_t j = 0; j < m - 1; ++j) {
        if (h[k] == h[k + 1]) {
            s[j] = h[k];
        } else {
            const double slope = (h[k + 1] - h[k]) / (f[k + 1] - f[k]);
            double v = h[k] + slope * (x - f[k]);
            if ((slope >= 0.0 && v > h[k + 1]) || (slope < 0.0 && v < h[k + 1]))
                v = h[k + 1];
            s[j] = v;
        }
        x += 0.5 / m;
        if (x > f[k + 1])
            ++k;
    }
    return s;
}

// The first `count` taps of the curve's kernel: the spectrum S mirrored about M - 1/2 into 2M
// real points, a[k] = 1/2M sum A[j] cos(2 pi jk / 2M), doubled except at k = 0, windowed.
inline std::vector<double> ReferenceCurveTaps(const std::vector<double>& s, int32_t count)
{
    const int32_t m = static_cast<int32_t>(s.size());
    const int32_t l = 2 * m;
    std::vector<double> spectrum(static_cast<size_t>(l));
    for (int32_t i = 0; i < m; ++i)
        spectrum[i] = spectrum[l - 1 - i] = s[i];
    std::vector<double> cosine(static_cast<size_t>(l));
    for (int32_t q = 0; q < l; ++q)
        cosine[q] = cos(2.0 * kTestPi * q / l);
    std::vector<double> taps(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        double sum = 0.0;
        for (int32_t j = 0; j < l; ++j)
            sum += spectrum[j] * cosine[static_cast<size_t>(static_cast<int64_t>(j) * k % l)];
        const double window = 0.54 - 0.46 * cos((count - k) * kTestPi / count);
        taps[k] = (k == 0 ? 1.0 : 2.0) * sum / l * window;
    }
    return taps;
}
