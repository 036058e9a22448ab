// An independent check of the minimax property: on a dense grid, the weighted error of the
// designed taps must reach its largest magnitude, with alternating signs, at r + 1 frequencies.
#pragma once

#include <math.h>

#include <vector>

#include "fir_response.h"

struct TargetBand {
    double lower;
    double upper;
    double desired;
    double weight;
};

// The bands as the three arrays the Remez design takes: two edges, a desired value and a weight each.
struct BandArrays {
    std::vector<double> edges;
    std::vector<double> desired;
    std::vector<double> weights;
};

inline BandArrays ArraysOf(const std::vector<TargetBand>& bands)
{
    BandArrays arrays;
    for (const TargetBand& b : bands) {
        arrays.edges.push_back(b.lower);
        arrays.edges.push_back(b.upper);
        arrays.desired.push_back(b.desired);
        arrays.weights.push_back(b.weight);
    }
    return arrays;
}

struct RippleMeasure {
    double largest;        // largest weighted error magnitude on the dense grid
    double smallestPeak;   // smallest magnitude among the alternating peaks counted
    int32_t alternations;  // alternating peaks within `tolerance` of the largest
};

// Error peaks in frequency order, merged so that neighbours alternate in sign: of a run of
// peaks of one sign only the largest is kept, and only peaks of at least `threshold` count.
inline int32_t CountAlternations(const std::vector<double>& peaks, double threshold, double* smallest)
{
    int32_t count = 0;
    double last = 0.0;
    *smallest = INFINITY;
    double runBest = 0.0;
    for (double e : peaks) {
        if (fabs(e) < threshold)
            continue;
        if (count > 0 && (e > 0) == (last > 0)) {
            if (fabs(e) > fabs(runBest))
                runBest = e;
            continue;
        }
        if (count > 0)
            *smallest = fmin(*smallest, fabs(runBest));
        runBest = e;
        last = e;
        ++count;
    }
    if (count > 0)
        *smallest = fmin(*smallest, fabs(runBest));
    return count;
}

inline RippleMeasure MeasureRipple(const float* taps, int32_t count, const std::vector<TargetBand>& bands,
                                   double tolerance, int32_t pointsPerTap = 64)
{
    double span = 0.0;
    for (const TargetBand& b : bands)
        span += b.upper - b.lower;
    std::vector<double> peaks;
    double largest = 0.0;
    for (const TargetBand& b : bands) {
        const int32_t points = 2 + static_cast<int32_t>(pointsPerTap * count * (b.upper - b.lower) / span);
        std::vector<double> e(points);
        for (int32_t i = 0; i < points; ++i) {
            const double f = b.lower + (b.upper - b.lower) * i / (points - 1);
            e[i] = b.weight * (SymmetricAmplitude(taps, count, f) - b.desired);
            largest = fmax(largest, fabs(e[i]));
        }
        // Local extrema of |e|, the band edges included.
        for (int32_t i = 0; i < points; ++i) {
            const double m = fabs(e[i]);
            const bool left = i == 0 || m >= fabs(e[i - 1]);
            const bool right = i == points - 1 || m >= fabs(e[i + 1]);
            if (left && right)
                peaks.push_back(e[i]);
        }
    }
    RippleMeasure measure = {largest, 0.0, 0};
    measure.alternations = CountAlternations(peaks, (1.0 - tolerance) * largest, &measure.smallestPeak);
    return measure;
}
