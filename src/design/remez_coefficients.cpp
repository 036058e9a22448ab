// The settled approximation turned into cosine coefficients as the program of [McClellan:1973]
// does it: sampled at 2r - 1 equally spaced points, an inverse DFT, and, when the grid covers
// only part of 0..0.5, the variable stretched onto [-1, 1] for the sampling and mapped back by
// Clenshaw's recurrence [Clenshaw:1955]. Arrays count from 1 as in that program (entry 0 unused).
//
// Names:  r terms; cn = 2r - 1 points of the DFT; a(1..r) the samples of the approximation;
//         alpha(1..r) the coefficients; u, v the stretch x' = u x + v; p, q the recurrence's
//         current and previous partial sums; ft, xt a sampling point as frequency and abscissa.
//
// [McClellan:1973] J. H. McClellan, T. W. Parks, L. R. Rabiner, "A computer program for
//                  designing optimum FIR linear phase digital filters", IEEE Trans. Audio and
//                  Electroacoustics AU-21(6), December 1973, pp. 506-526.
// [Clenshaw:1955]  C. W. Clenshaw, "A note on the summation of Chebyshev series", Mathematical
//                  Tables and Other Aids to Computation 9(51), 1955, pp. 118-120.

#include <math.h>

#include "design_codes.h"
#include "base/plugin_math.h"
#include "remez_design.h"
#include "remez_internal.h"

namespace {

const double kSameAbscissa = 1e-6;

// Maps [cos(2 pi F(G)), cos(2 pi F(1))] onto [-1, 1]: x' = u x + v.
struct AbscissaMap {
    bool fullBand;  // the grid spans (nearly) 0 to 0.5, or there are too few terms to bother
    double u;
    double v;
};

AbscissaMap ChooseMap(const RemezGrid& grid, int32_t r)
{
    const double* F = grid.F;
    const int32_t G = grid.G;
    AbscissaMap map = {true, 1.0, 0.0};
    if ((F[1] < 0.01 && F[G] > 0.49) || r <= 3)
        return map;
    const double c1 = cos(kTwoPi * F[1]);
    const double cG = cos(kTwoPi * F[G]);
    map.fullBand = false;
    map.u = 2.0 / (c1 - cG);
    map.v = -(c1 + cG) / (c1 - cG);
    return map;
}

// a(j) for j = 1..r: the approximation at r equally spaced points of the (mapped) variable. The
// extremal abscissae are walked with one pointer, since both run downwards.
int32_t SampleApproximation(int32_t r, const AbscissaMap& map, const ExchangeWork& w)
{
    const int32_t n = r + 1;
    const double cn = 2 * r - 1;
    int32_t l = 1;
    for (int32_t j = 1; j <= r; ++j) {
        double ft = (j - 1) / cn;
        double xt = cos(kTwoPi * ft);
        if (!map.fullBand) {
            xt = (xt - map.v) / map.u;
            ft = atan2(sqrt(1.0 - xt * xt), xt) / kTwoPi;
        }
        for (;;) {
            const double xl = w.x[l];
            if (xt > xl) {
                if (xt - xl < kSameAbscissa) {
                    w.a[j] = w.y[l];
                } else {
                    // At cos(2 pi ft), not at xt itself, which differs from it in the last bits.
                    w.a[j] = BarycentricValueAt(cos(kTwoPi * ft), n, w.x, w.y, w.lambda);
                    if (IsDegenerate(w.a[j]))
                        return DESIGN_REMEZ_FAILED;
                }
                break;
            }
            if (xl - xt < kSameAbscissa) {
                w.a[j] = w.y[l];
                break;
            }
            ++l;
        }
        if (l > 1)
            --l;
    }
    return DESIGN_OK;
}

// alpha(j) = a(1) + 2 sum over k of a(k+1) cos(2 pi k (j-1) / cn). The r * r cosines repeat
// with period cn and are even about it, so a table of r of them (in p, which the polynomial
// work does not need yet) serves them all.
void InverseDft(int32_t r, const double* a, double* cosines, double* alpha)
{
    const int32_t cn = 2 * r - 1;
    for (int32_t m = 0; m < r; ++m)
        cosines[m + 1] = cos(kTwoPi * m / cn);
    for (int32_t j = 1; j <= r; ++j) {
        double sum = 0.0;
        for (int32_t k = 1; k <= r - 1; ++k) {
            int32_t m = k * (j - 1) % cn;
            if (m >= r)
                m = cn - m;
            sum += a[k + 1] * cosines[m + 1];
        }
        alpha[j] = a[1] + 2.0 * sum;
    }
    for (int32_t j = 2; j <= r; ++j)
        alpha[j] = 2.0 * alpha[j] / cn;
    alpha[1] = alpha[1] / cn;
}

// alpha is a cosine series in the mapped variable x' = u x + v; Clenshaw's recurrence, run from
// the highest term down with x' written out in x, turns it into one in x = cos(2 pi f) again.
// p holds the current partial sum, q the one before it and a the copy being multiplied by x'.
void UnmapCoefficients(int32_t r, AbscissaMap map, const ExchangeWork& w, double* alpha)
{
    double* a = w.a;
    double* p = w.p;
    double* q = w.q;
    double u = map.u;
    double v = map.v;
    p[1] = 2.0 * alpha[r] * v + alpha[r - 1];
    p[2] = 2.0 * u * alpha[r];
    q[1] = alpha[r - 2] - alpha[r];
    for (int32_t j = 2; j <= r - 1; ++j) {
        if (j == r - 1) {
            u *= 0.5;
            v *= 0.5;
        }
        p[j + 1] = 0.0;
        for (int32_t k = 1; k <= j; ++k) {
            a[k] = p[k];
            p[k] = 2.0 * v * a[k];
        }
        p[2] += 2.0 * u * a[1];
        for (int32_t k = 1; k <= j - 1; ++k)
            p[k] += q[k] + u * a[k + 1];
        for (int32_t k = 3; k <= j + 1; ++k)
            p[k] += u * a[k - 1];
        if (j != r - 1) {
            for (int32_t k = 1; k <= j; ++k)
                q[k] = -a[k];
            q[1] += alpha[r - 1 - j];
        }
    }
    for (int32_t j = 1; j <= r; ++j)
        alpha[j] = p[j];
}

}  // namespace

int32_t ComputeCosineCoefficients(const RemezGrid& grid, int32_t r, const ExchangeWork& work, double* alpha)
{
    work.x[r + 2] = -2.0;  // below every abscissa: ends the pointer walk
    const AbscissaMap map = ChooseMap(grid, r);
    const int32_t code = SampleApproximation(r, map, work);
    if (code != DESIGN_OK)
        return code;

    InverseDft(r, work.a, work.p, alpha);
    if (!map.fullBand)
        UnmapCoefficients(r, map, work, alpha);
    if (r <= 3)
        alpha[r + 1] = alpha[r + 2] = 0.0;
    return DESIGN_OK;
}
