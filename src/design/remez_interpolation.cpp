// The interpolation of the exchange in barycentric form [Berrut:2004], the form the program of
// [McClellan:1973] evaluates its trial approximation in: weights lambda(k) = 1 / prod 2 (x(k) -
// x(i)) once per iteration, then each grid point for the price of one sum. Arrays count from 1
// as in that program (entry 0 unused).
//
// Names:  n interpolation points, x(1..n) their abscissae, y(1..n) their ordinates, lambda(1..n)
//         their weights; m the interleaved passes over the factors, which keep the long product
//         within the range of a double; xf the abscissa cos(2 pi f) evaluated, often that of
//         grid point k, cos(2 pi F(k)).
//
// [McClellan:1973] J. H. McClellan, T. W. Parks, L. R. Rabiner, "A computer program for
//                  designing optimum FIR linear phase digital filters", IEEE Trans. Audio and
//                  Electroacoustics AU-21(6), December 1973, pp. 506-526.
// [Berrut:2004]    J.-P. Berrut, L. N. Trefethen, "Barycentric Lagrange interpolation", SIAM
//                  Review 46(3), 2004, pp. 501-517.

#include <math.h>
#include <string.h>

#include "base/instruction_encoding.h"
#include "base/plugin_math.h"
#include "remez_design.h"
#include "remez_internal.h"

namespace {

const double kVanishing = 1e-50;

// Four doubles processed together: two SSE2 registers, or one AVX register where the active
// encoding is AVX (base/instruction_encoding.h); the arithmetic, and so the result, is the same
// either way.
typedef double Quad __attribute__((vector_size(32)));
typedef long long QuadMask __attribute__((vector_size(32)));
typedef double Pair __attribute__((vector_size(16)));
typedef long long PairMask __attribute__((vector_size(16)));

}  // namespace

const double DEGENERATE = 1e-50;

double LagrangeWeight(int32_t k, int32_t n, int32_t m, const double* x)
{
    const double xk = x[k];
    double product = 1.0;
    for (int32_t pass = 1; pass <= m; ++pass)
        for (int32_t i = pass; i <= n; i += m)
            if (i != k)
                product *= 2.0 * (xk - x[i]);
    // Written so that a NaN fails the test as well.
    if (!(fabs(product) >= kVanishing))
        return DEGENERATE;
    return 1.0 / product;
}

// Eight weights at a time, each lane multiplying exactly the factors LagrangeWeight does in the
// same order (its own factor replaced by an exact 1.0), so the results are identical; eight
// independent chains hide the latency of the one long chain of products.
bool LagrangeWeights(int32_t n, int32_t m, const double* x, double* lambda)
{
    enum { PAIRS = 4, LANES = 2 * PAIRS };
    const Pair one = {1.0, 1.0};
    int32_t k = 1;
    for (; k + LANES - 1 <= n; k += LANES) {
        Pair xk[PAIRS], lane[PAIRS], product[PAIRS];
        for (int32_t q = 0; q < PAIRS; ++q) {
            memcpy(&xk[q], x + k + 2 * q, sizeof(Pair));
            // Lane indices as doubles: a double comparison is one SSE2 instruction.
            lane[q] = Pair{double(k + 2 * q), double(k + 2 * q + 1)};
            product[q] = one;
        }
        for (int32_t pass = 1; pass <= m; ++pass) {
            for (int32_t i = pass; i <= n; i += m) {
                const Pair xi = {x[i], x[i]};
                const Pair index = {double(i), double(i)};
                for (int32_t q = 0; q < PAIRS; ++q) {
                    const PairMask self = lane[q] == index;
                    const PairMask factor = reinterpret_cast<PairMask>(2.0 * (xk[q] - xi));
                    product[q] *= reinterpret_cast<Pair>((factor & ~self) | (reinterpret_cast<PairMask>(one) & self));
                }
            }
        }
        for (int32_t j = 0; j < LANES; ++j) {
            const double p = product[j / 2][j % 2];
            if (!(fabs(p) >= kVanishing))
                return false;
            lambda[k + j] = 1.0 / p;
        }
    }
    for (; k <= n; ++k) {
        lambda[k] = LagrangeWeight(k, n, m, x);
        if (IsDegenerate(lambda[k]))
            return false;
    }
    return true;
}

namespace {

// This sum is nearly all of a design's time. Terms i and i + 4 share one division,
// c(i) + c(i+4) = (lambda(i) d(i+4) + lambda(i+4) d(i)) / (d(i) d(i+4)), four such pairs at a
// time, so eight terms cost one (four-lane) division. Each |d| is at least 1e-50, so the
// products stay far from underflow; the sums differ from term-by-term ones in the last bits.
double BarycentricValueIn(double xf, int32_t n, const double* x, const double* y, const double* lambda)
{
    const Quad xfQuad = {xf, xf, xf, xf};
    const Quad vanishing = {kVanishing, kVanishing, kVanishing, kVanishing};
    const QuadMask magnitude = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
    Quad sumC = {0.0, 0.0, 0.0, 0.0};
    Quad sumCY = {0.0, 0.0, 0.0, 0.0};
    QuadMask usable = {-1, -1, -1, -1};
    int32_t i = 1;
    for (; i + 7 <= n; i += 8) {
        Quad xa, xb, la, lb, ya, yb;
        memcpy(&xa, x + i, sizeof xa);
        memcpy(&xb, x + i + 4, sizeof xb);
        memcpy(&la, lambda + i, sizeof la);
        memcpy(&lb, lambda + i + 4, sizeof lb);
        memcpy(&ya, y + i, sizeof ya);
        memcpy(&yb, y + i + 4, sizeof yb);
        const Quad da = xfQuad - xa;
        const Quad db = xfQuad - xb;
        const Quad absA = reinterpret_cast<Quad>(reinterpret_cast<QuadMask>(da) & magnitude);
        const Quad absB = reinterpret_cast<Quad>(reinterpret_cast<QuadMask>(db) & magnitude);
        usable &= (absA >= vanishing) & (absB >= vanishing);
        const Quad inverse = 1.0 / (da * db);
        sumC += (la * db + lb * da) * inverse;
        sumCY += (la * ya * db + lb * yb * da) * inverse;
    }
    // A NaN fails the comparisons too.
    if (!usable[0] || !usable[1] || !usable[2] || !usable[3])
        return DEGENERATE;
    double totalC = (sumC[0] + sumC[1]) + (sumC[2] + sumC[3]);
    double totalCY = (sumCY[0] + sumCY[1]) + (sumCY[2] + sumCY[3]);
    for (; i <= n; ++i) {
        const double d = xf - x[i];
        if (!(fabs(d) >= kVanishing))
            return DEGENERATE;
        const double c = lambda[i] / d;
        totalC += c;
        totalCY += c * y[i];
    }
    if (!(fabs(totalC) >= kVanishing))
        return DEGENERATE;
    return totalCY / totalC;
}

}  // namespace

double BarycentricValueAt(double xf, int32_t n, const double* x, const double* y, const double* lambda)
{
    return WidestEncoding<BarycentricValueIn, double, int32_t, const double*, const double*, const double*>(xf, n, x, y,
                                                                                                            lambda);
}

double BarycentricValue(int32_t k, int32_t n, const double* F, const double* x, const double* y, const double* lambda)
{
    return BarycentricValueAt(cos(kTwoPi * F[k]), n, x, y, lambda);
}
