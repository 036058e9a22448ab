// The low-shelf stage.
//
// The kernel runs it as w = b v + a1 w1 - a2 w2 and outputs d v + e w (boost) or d v + e (v - w)
// (cut). With LP(z) = b / D(z), D(z) = 1 - a1 z^-1 + a2 z^-2, both are
//     H(z) = c0 + c1 LP(z):   boost d = c0, e = c1;   cut d = c0 + c1, e = -c1,
// a constant plus a two-pole filter without zeros. No bilinear image of an analog shelf has that
// form (it would need the zeros (1 + z^-1)^2), so the stage is designed on its own terms:
//
//   - Poles: the matched-z image z = e^s of the analog pair s^2 + (W/Q) s + W^2 (Q from the shape,
//     shelf_design.h). Matched-z rather than bilinear because a small Q puts the second pole far
//     above the first, where e^s sends it towards z = 0, which is harmless; the bilinear map would
//     send it past z = 0 towards z = -1 and ruin the stage for all but the lowest corners.
//   - Levels: with b = D(1) the lowpass has LP(1) = 1 and LP(-1) = L = D(1) / D(-1), and
//     c1 = (g - 1) / (1 - L), c0 = g - c1 give exactly g at DC and 1 at half the rate.
//   - Corner: |H|^2 = g at the corner frequency; the response there moves monotonically from 1
//     towards g as W grows, so bisection on log W finds it.
//
// As W grows, L grows towards 1 and c1 towards infinity. |c1| is kept below kLargestWeight: beyond
// that the kernel's zeroing of |w| < 0.01 would cost more than a few tenths of a sample step when a
// signal fades out. This bounds the corners the stage can reach from below, at a seventh to a third
// of the rate depending on gain and shape. Corners above that are reached from the other end: the stage is
// designed mirrored (z -> -z), as a stage with level 1 at DC and g at half the rate whose corner
// is half the rate minus the wanted one, and then flipped back (a1 changes sign and the lowpass is
// normalised at half the rate instead, b = D(-1)). Where both ways reach the corner, the one that
// strays less beyond the gain range is taken; in the narrow gaps that neither reaches (around a
// quarter to a third of the rate, depending on gain and shape, and a few hundredths of an octave
// wide) the nearer of the two limits.
#include <math.h>

#include <complex>

#include "section_support.h"
#include "shelf_design.h"
#include "signal_math.h"

namespace {

constexpr double kLargestWeight = 64.0;      // |c1|, the weight of the filtered part, stays below this
constexpr double kFlattestLowpass = 0.9875;  // and L below this
constexpr double kSmallestW = 1e-10;         // analog natural frequencies searched, radians per sample
constexpr double kLargestW = 1e3;

struct PolePair {
    double a1, a2;
};

// The matched-z image of the analog pole pair (natural frequency w, quality factor q).
PolePair MatchedPoles(double w, double q)
{
    if (q <= 0.5) {
        // Real poles -p1 and -p2 with p1 p2 = w^2, the larger computed without cancellation.
        const double p2 = w * (1.0 + sqrt(fmax(0.0, 1.0 - 4.0 * q * q))) / (2.0 * q);
        const double p1 = w * w / p2;
        return {exp(-p1) + exp(-p2), exp(-(p1 + p2))};
    }
    const double sigma = w / (2.0 * q);
    const double wd = w * sqrt(1.0 - 1.0 / (4.0 * q * q));
    const double r = exp(-sigma);
    return {2.0 * r * cos(wd), r * r};
}

// A stage c0 + c1 LP(z) in its own orientation: level `dcLevel` at DC, `topLevel` at half the rate.
struct LevelStage {
    double a1, a2, b, c0, c1;
    double levelRatio;  // L = D(1) / D(-1)
};

LevelStage StageFor(double w, double q, double dcLevel, double topLevel)
{
    const PolePair poles = MatchedPoles(w, q);
    LevelStage stage;
    stage.a1 = poles.a1;
    stage.a2 = poles.a2;
    const double dc = (1.0 - poles.a1) + poles.a2;   // D(1), of the stored doubles
    const double top = (1.0 + poles.a1) + poles.a2;  // D(-1)
    stage.b = dc;
    stage.levelRatio = dc / top;
    stage.c1 = (dcLevel - topLevel) / (1.0 - stage.levelRatio);
    stage.c0 = dcLevel - stage.c1;
    return stage;
}

double SquaredGainAt(const LevelStage& stage, double angle)
{
    const std::complex<double> zInverse = std::polar(1.0, -angle);
    const std::complex<double> d = 1.0 - stage.a1 * zInverse + stage.a2 * zInverse * zInverse;
    return std::norm(stage.c0 + stage.c1 * stage.b / d);
}

// Positive while the response at `angle` is still on the DC side of its half-level point.
double SideOf(const LevelStage& stage, double angle, double dcLevel, double topLevel)
{
    return (SquaredGainAt(stage, angle) - dcLevel * topLevel) * (dcLevel - topLevel);
}

// A stage whose half-level point is at `corner` when `reached`; otherwise the stage with the
// highest half-level point the margin allows.
struct CornerFit {
    LevelStage stage;
    bool reached;
};

// Beyond this W a complex pole pair has turned past a quarter of the rate (a1 <= 0, L >= 1), and
// further on L would no longer grow with W.
double LargestW(double q)
{
    if (q <= 0.5)
        return kLargestW;
    return fmin(kLargestW, 0.5 * kPi / sqrt(1.0 - 1.0 / (4.0 * q * q)));
}

CornerFit FitCorner(double corner, double q, double dcLevel, double topLevel)
{
    // Largest W the margin allows (L grows with W).
    double lo = log(kSmallestW), hi = log(LargestW(q));
    for (int i = 0; i < 64; ++i) {
        const double mid = 0.5 * (lo + hi);
        const LevelStage stage = StageFor(exp(mid), q, dcLevel, topLevel);
        if (stage.levelRatio > kFlattestLowpass || fabs(stage.c1) > kLargestWeight)
            hi = mid;
        else
            lo = mid;
    }
    const double widest = lo;
    const LevelStage limit = StageFor(exp(widest), q, dcLevel, topLevel);
    if (SideOf(limit, corner, dcLevel, topLevel) < 0.0)
        return {limit, false};

    lo = log(kSmallestW);
    hi = widest;
    for (int i = 0; i < 64; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (SideOf(StageFor(exp(mid), q, dcLevel, topLevel), corner, dcLevel, topLevel) < 0.0)
            lo = mid;
        else
            hi = mid;
    }
    return {StageFor(exp(0.5 * (lo + hi)), q, dcLevel, topLevel), true};
}

// The frequency (radians per sample, own orientation) where the stage is at its half level.
double HalfLevelAngle(const LevelStage& stage, double dcLevel, double topLevel)
{
    double lo = 0.0, hi = kPi;
    for (int i = 0; i < 64; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (SideOf(stage, mid, dcLevel, topLevel) > 0.0)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

// How far (as a ratio of squared gains, 1 for none) the stage strays beyond the range between
// its two levels, read on a grid of frequencies.
double Overshoot(const LevelStage& stage, double dcLevel, double topLevel)
{
    constexpr int kGridPoints = 512;
    const double lowest = fmin(dcLevel, topLevel), highest = fmax(dcLevel, topLevel);
    double worst = 1.0;
    for (int i = 1; i < kGridPoints; ++i) {
        const double gain2 = SquaredGainAt(stage, kPi * i / kGridPoints);
        worst = fmax(worst, fmax(gain2 / (highest * highest), lowest * lowest / gain2));
    }
    return worst;
}

void StoreStage(ShelfCoefficients* out, const LevelStage& stage, bool mirrored, bool boostForm)
{
    out->a1 = mirrored ? -stage.a1 : stage.a1;
    out->a2 = stage.a2;
    // The mirrored lowpass is normalised at half the rate: D(-1) of the flipped feedback, which
    // is D(1) of the stage as designed.
    out->bLow = stage.b;
    if (boostForm) {
        out->d = stage.c0;
        out->e = stage.c1;
    } else {
        out->d = stage.c0 + stage.c1;
        out->e = -stage.c1;
    }
}

}  // namespace

void DesignLowShelfStage(ShelfCoefficients* out, const SectionDesignParams& params, bool boostForm)
{
    const double g = StageGain(params.gainDb);
    const double q = StagePoleQ(params.shape, g);
    const double corner = 2.0 * kPi * params.normalisedFrequency;

    const CornerFit direct = FitCorner(corner, q, g, 1.0);
    const CornerFit mirrored = FitCorner(kPi - corner, q, 1.0, g);
    bool takeDirect;
    if (direct.reached && mirrored.reached) {
        // Both put the corner in place: the one that strays less beyond the gain range.
        takeDirect = Overshoot(direct.stage, g, 1.0) <= Overshoot(mirrored.stage, 1.0, g);
    } else if (direct.reached || mirrored.reached) {
        takeDirect = direct.reached;
    } else {
        // In the gap: the limit whose half-level point lies nearer the corner, in octaves.
        const double directCorner = HalfLevelAngle(direct.stage, g, 1.0);
        const double mirroredCorner = kPi - HalfLevelAngle(mirrored.stage, 1.0, g);
        takeDirect = fabs(log(corner / directCorner)) <= fabs(log(mirroredCorner / corner));
    }
    StoreStage(out, takeDirect ? direct.stage : mirrored.stage, !takeDirect, boostForm);
}
