// OdSig_FindBandPassCoeffs: the peaking band.
//
// The kernel runs a band as
//     y = b0 v + a1 y1 - a2 y2,   out = v + g (y - y1),
// so with D(z) = 1 - a1 z^-1 + a2 z^-2 and K = g b0 its response is
//     H(z) = 1 + K (1 - z^-1) / D(z) = N(z) / D(z),   N(z) = (1 + K) - (a1 + K) z^-1 + a2 z^-2.
// H(1) = 1 whatever the coefficients: DC always passes unchanged. The zero of the resonator sits
// at z = 1 only, so the level at half the rate is 1 + 2K / D(-1), not 1; far above a band it
// settles towards a value that a narrow or low band keeps close to 1.
//
// What is designed, for a centre w0 = 2 pi f, a linear gain G = 10^(dB/20) and a width of
// W = 1 / shape octaves:
//   1. the gain at w0 is exactly G, and w0 is the peak (boost) or the trough (cut): the response
//      never goes beyond G;
//   2. the two frequencies where the gain in dB is half the centre gain, |H|^2 = G, lie W octaves
//      apart.
//
// Peak at the centre. For a polynomial P(z) = p0 + p1 z^-1 + p2 z^-2 on the unit circle,
// |P|^2 is a quadratic in u = cos w. So |N|^2 - G^2 |D|^2 is a quadratic in u, which is zero at
// u0 = cos w0 (gain G) with zero slope there (peak) exactly when it is E2 (u - u0)^2, E2 being
// its leading coefficient 4 a2 (1 + K - G^2). The quadratic then keeps one sign: for a boost
// (E2 < 0) |H| <= G everywhere, for a cut |H| >= G. Reading it at u = 1 and u = -1, where
// |N| = D(1) and |N| = D(-1) + 2K, gives the two conditions
//     D(1)^2 (1 - G^2) = E2 (1 - u0)^2,   (D(-1) + 2K)^2 - G^2 D(-1)^2 = E2 (1 + u0)^2.
// With S = sin^2(w0/2), a pole product a2 = r^2, r = 1 - rho, and the stand-in
//     D(1) = 4 r S (1 - rho tau)
// the first condition gives K = (G^2 - 1) rho tau (2 - rho tau), and the second, after the terms
// of order one cancel and a common factor 2 rho is divided out, becomes
//     Psi(tau) = -Y (tau - 1)^2 + (rho + 2 r tau)(2 tau - rho - 2 rho tau (tau - 1))
//                + (G^2 - 1) tau^2 (2 - rho tau)^2 = 0,   Y = 4 r (1 - S)(1 - rho tau).
// Psi(0) = -4 r (1 - S) - rho^2 < 0 and Psi(1) = G^2 (2 - rho)^2 > 0, so a root lies in (0, 1);
// bisection finds it. (Near DC the root is 1 / (G + 1) and K tends to (G - 1)(1 - a2).) Every
// quantity here is of order one, so nothing is lost to cancellation when the band is narrow.
// Stability follows: a2 < 1, D(1) > 0 because rho tau < 1, and D(-1) = 2 (1 + a2) - D(1) > 0.
//
// Width. The half-gain points solve |N|^2 - G |D|^2 = 0, again a quadratic, here taken in
// v = sin^2(w/2): F(v) = A v^2 + B v + C with C = D(1)^2 (1 - G) (its value at DC),
// F(1) = (D(-1) + 2K)^2 - G D(-1)^2 and A = 16 a2 (1 + K - G). F changes sign between DC and S,
// which is the lower half-gain point; the upper one lies below half the rate only when F(1) has
// the sign of C. The width log2(w_upper / w_lower) grows with rho, so bisection on log rho finds
// the rho that gives W octaves.
//
// A band whose requested width would put its upper half-gain point beyond half the rate is made
// as wide as fits, with that point at half the rate. This narrows a band as its centre nears half
// the rate, so that its effect fades out continuously towards the centre frequencies the rate
// cannot hold; those (0.5 and above, as a 15000 Hz band at 22050 Hz gives) get a section that
// passes the signal unchanged: a centre that does not exist in the sound is left out rather than
// folded onto some other frequency.
//
// Split of K: b0 = 1 - a2, so that the differenced resonator b0 (1 - z^-1) / D(z) has a gain
// close to 1 at the centre, and g = K / b0, which near DC is G - 1.
#include <math.h>

#include "abi/host_signal.h"
#include "section_support.h"
#include "signal_math.h"

namespace {

// A designed band in the kernel's terms, before the split of K into g and b0.
struct PeakingDesign {
    double rho, a1, a2, k;
};

// The band with pole product (1 - rho)^2 whose peak of gain `gain` sits at sin^2(w0/2) = s.
PeakingDesign DesignPeakAt(double rho, double s, double gain)
{
    const double r = 1.0 - rho;
    const double gamma = gain * gain - 1.0;
    auto psi = [&](double tau) {
        const double y = 4.0 * r * (1.0 - s) * (1.0 - rho * tau);
        const double t1 = tau - 1.0;
        const double edge = 2.0 - rho * tau;
        return -y * t1 * t1 + (rho + 2.0 * r * tau) * (2.0 * tau - rho - 2.0 * rho * tau * t1) +
               gamma * tau * tau * edge * edge;
    };
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 64; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (psi(mid) < 0.0)
            lo = mid;
        else
            hi = mid;
    }
    const double tau = 0.5 * (lo + hi);
    PeakingDesign design;
    design.rho = rho;
    design.a2 = r * r;
    const double dcLevel = 4.0 * r * s * (1.0 - rho * tau);  // D(1)
    design.a1 = 1.0 + design.a2 - dcLevel;
    design.k = gamma * rho * tau * (2.0 - rho * tau);
    return design;
}

// F(v) = A v^2 + B v + C of the half-gain condition, for one design.
struct HalfGainQuadratic {
    double a, b, c;
    double At(double v) const { return (a * v + b) * v + c; }
};

HalfGainQuadratic HalfGainCondition(const PeakingDesign& design, double gain)
{
    const double dc = 1.0 - design.a1 + design.a2;       // D(1)
    const double nyquist = 1.0 + design.a1 + design.a2;  // D(-1)
    const double top = nyquist + 2.0 * design.k;
    HalfGainQuadratic f;
    f.c = dc * dc * (1.0 - gain);
    f.a = 16.0 * design.a2 * (1.0 + design.k - gain);
    const double atHalfRate = top * top - gain * nyquist * nyquist;
    f.b = atHalfRate - f.a - f.c;
    return f;
}

// The root of f between lo and hi, where f changes sign.
double RootBetween(const HalfGainQuadratic& f, double lo, double hi)
{
    const bool lowNegative = f.At(lo) < 0.0;
    for (int i = 0; i < 64; ++i) {
        const double mid = 0.5 * (lo + hi);
        if ((f.At(mid) < 0.0) == lowNegative)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

double FrequencyOfV(double v)
{
    return 2.0 * asin(sqrt(v));
}

// The width in octaves between the half-gain points, or a negative value when the upper one
// lies beyond half the rate.
double WidthOctaves(const PeakingDesign& design, double s, double gain)
{
    const HalfGainQuadratic f = HalfGainCondition(design, gain);
    const double atHalfRate = f.At(1.0);
    const bool upperExists = (atHalfRate < 0.0) == (f.c < 0.0) || atHalfRate == 0.0;
    if (!upperExists)
        return -1.0;
    const double lower = RootBetween(f, 0.0, s);
    const double upper = RootBetween(f, s, 1.0);
    return log2(FrequencyOfV(upper) / FrequencyOfV(lower));
}

constexpr double kNarrowestRho = 1e-12;
constexpr double kWidestRho = 0.99;

PeakingDesign DesignPeakingBand(double frequency, double gain, double octaves)
{
    const double halfAngle = sin(kPi * frequency);
    const double s = halfAngle * halfAngle;
    // Largest log rho whose width is at most `octaves` (or whose upper half-gain point still fits).
    double lo = log(kNarrowestRho), hi = log(kWidestRho);
    for (int i = 0; i < 64; ++i) {
        const double mid = 0.5 * (lo + hi);
        const double width = WidthOctaves(DesignPeakAt(exp(mid), s, gain), s, gain);
        if (width < 0.0 || width > octaves)
            hi = mid;
        else
            lo = mid;
    }
    return DesignPeakAt(exp(lo), s, gain);
}

}  // namespace

extern "C" ODLSIG_API int32_t ODLAPI OdSig_FindBandPassCoeffs(BandCoefficients* out, const SectionDesignParams* params)
{
    section_support::SetPassThrough(out);
    if (!section_support::IsDesignable(*params))
        return 1;
    const double gain = pow(10.0, section_support::LimitedGainDb(params->gainDb) / 20.0);
    const PeakingDesign design = DesignPeakingBand(params->normalisedFrequency, gain, 1.0 / params->shape);
    if (!section_support::IsStableFeedback(design.a1, design.a2) || !isfinite(design.k))
        return 1;
    const double b0 = design.rho * (2.0 - design.rho);  // 1 - a2, without the cancellation
    out->a1 = design.a1;
    out->a2 = design.a2;
    out->b0 = b0;
    out->g = design.k / b0;
    return 1;
}
