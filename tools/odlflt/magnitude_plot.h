// A magnitude response over a logarithmic frequency axis, and the two files it is written to:
// an SVG plot with axes and labels, and a CSV table of frequency and level.
#pragma once

#include <string>
#include <vector>

struct MagnitudeCurve {
    std::vector<double> frequency;  // hertz, rising, evenly spaced in log frequency
    std::vector<double> levelDb;
};

// `points` frequencies from `lowest` to `highest` hertz, both included, evenly spaced in log
// frequency; each level is `levelAt`(frequency).
template <class LevelAt>
MagnitudeCurve SampleCurve(double lowest, double highest, int points, LevelAt levelAt);

// "frequency_hz,level_db" and one row per point. False with a one-line error.
bool WriteMagnitudeCsv(const std::string& path, const MagnitudeCurve& curve, std::string& error);

// The curve drawn in dB over a logarithmic frequency axis, with a grid, tick labels, axis titles
// and `title` above. False with a one-line error.
bool WriteMagnitudeSvg(const std::string& path, const MagnitudeCurve& curve, const std::string& title,
                       std::string& error);

#include <cmath>

template <class LevelAt>
MagnitudeCurve SampleCurve(double lowest, double highest, int points, LevelAt levelAt)
{
    MagnitudeCurve curve;
    const double ratio = std::log(highest / lowest);
    for (int i = 0; i < points; ++i) {
        const double f = i + 1 == points ? highest : lowest * std::exp(ratio * i / (points - 1));
        curve.frequency.push_back(f);
        curve.levelDb.push_back(levelAt(f));
    }
    return curve;
}
