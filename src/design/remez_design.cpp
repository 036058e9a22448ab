// Equiripple design by the Remez exchange: the dense grid, the even-length transformation and
// the impulse response from the cosine coefficients, as [Parks:1972] poses the problem and
// [McClellan:1973] programs it (its "case 1" and "case 2", odd and even lengths, of the four in
// [Rabiner:1975]). Every array counts from 1, as the sums and loops of those papers do, so that
// each index reads as printed there; entry 0 is allocated and left unused.
//
// Names:  N taps; r cosine terms, N/2 rounded up; G grid points, entries 1..G; F, D, W the
//         grid's frequency (cycles per sample), desired value and weight; density the grid
//         points per term (16 in [McClellan:1973]); alpha(1..r) the cosine coefficients and
//         h(1..r) the first half of the impulse response.
//
// [Parks:1972]     T. W. Parks, J. H. McClellan, "Chebyshev approximation for nonrecursive
//                  digital filters with linear phase", IEEE Trans. Circuit Theory CT-19(2),
//                  March 1972, pp. 189-194.
// [McClellan:1973] J. H. McClellan, T. W. Parks, L. R. Rabiner, "A computer program for
//                  designing optimum FIR linear phase digital filters", IEEE Trans. Audio and
//                  Electroacoustics AU-21(6), December 1973, pp. 506-526.
// [Rabiner:1975]   L. R. Rabiner, J. H. McClellan, T. W. Parks, "FIR digital filter design
//                  techniques using weighted Chebyshev approximation", Proc. IEEE 63(4), April
//                  1975, pp. 595-610.

#include "remez_design.h"

#include <math.h>

#include "design_codes.h"
#include "design_state.h"
#include "base/heap_block.h"
#include "base/plugin_math.h"

namespace {

// The grid arrays hold REMEZ_TERM_CAPACITY points per unit of density: enough for the longest
// filter at density 16, and for a denser grid when one is asked for.
int32_t GridCapacity(int32_t density)
{
    return REMEZ_TERM_CAPACITY * (density > REMEZ_DEFAULT_DENSITY ? density : REMEZ_DEFAULT_DENSITY);
}

bool AllocateBuffers(RemezBuffers& buffers, int32_t gridCapacity)
{
    const size_t gridBytes = sizeof(double) * gridCapacity;
    const size_t termBytes = sizeof(double) * REMEZ_TERM_CAPACITY;
    return (buffers.gridFrequency = static_cast<double*>(AllocHeapBlock(gridBytes))) &&
           (buffers.gridDesired = static_cast<double*>(AllocHeapBlock(gridBytes))) &&
           (buffers.gridWeight = static_cast<double*>(AllocHeapBlock(gridBytes))) &&
           (buffers.extremals = static_cast<int32_t*>(AllocHeapBlock(sizeof(int32_t) * REMEZ_TERM_CAPACITY))) &&
           (buffers.alpha = static_cast<double*>(AllocHeapBlock(termBytes))) &&
           (buffers.halfResponse = static_cast<double*>(AllocHeapBlock(termBytes)));
}

void ReleaseBuffers(RemezBuffers& buffers)
{
    FreeHeapBlock(buffers.gridFrequency);
    FreeHeapBlock(buffers.gridDesired);
    FreeHeapBlock(buffers.gridWeight);
    FreeHeapBlock(buffers.extremals);
    FreeHeapBlock(buffers.alpha);
    FreeHeapBlock(buffers.halfResponse);
    buffers = RemezBuffers{};
}

// The grid into the buffers: each band from its lower edge in steps of `step` (added up, not
// multiplied), its last point moved onto the upper edge; a band narrower than a step is one
// point at its upper edge. The number of points; ascending edges within 0..0.5 always fit, and
// 0 means that edges out of order overran the arrays.
int32_t FillGrid(const RemezBuffers& buffers, int32_t capacity, int32_t bands, double step, const double* edges,
                 const double* desired, const double* weights)
{
    double* F = buffers.gridFrequency;
    double* D = buffers.gridDesired;
    double* W = buffers.gridWeight;
    int32_t j = 1;
    for (int32_t b = 0; b < bands; ++b) {
        const double upper = edges[2 * b + 1];
        double f = edges[2 * b];
        for (;;) {
            if (j >= capacity)
                return 0;
            F[j] = f;
            D[j] = desired[b];
            W[j] = weights[b];
            ++j;
            f += step;
            if (f > upper)
                break;
        }
        F[j - 1] = upper;
    }
    return j - 1;
}

// An even-length symmetric filter is cos(pi f) times a cosine series: the series is designed
// against the target divided by that factor, with the weight multiplied by it. Its zero at 0.5
// cannot be approximated, so a last point close to 0.5 is dropped. The points that remain.
int32_t PrepareEvenLength(const RemezBuffers& buffers, int32_t G, double step)
{
    const double* F = buffers.gridFrequency;
    if (F[G] > 0.5 - step)
        --G;
    for (int32_t k = 1; k <= G; ++k) {
        const double c = cos(kPi * F[k]);
        buffers.gridDesired[k] /= c;
        buffers.gridWeight[k] *= c;
    }
    return G;
}

// The half impulse response h(1..r) from the cosine coefficients.
void HalfResponse(const double* alpha, int32_t r, bool odd, double* h)
{
    if (odd) {
        for (int32_t j = 1; j <= r - 1; ++j)
            h[j] = alpha[r + 1 - j] / 2;
        h[r] = alpha[1];
        return;
    }
    h[1] = alpha[r] / 4;
    for (int32_t j = 2; j <= r - 1; ++j)
        h[j] = (alpha[r + 2 - j] + alpha[r + 1 - j]) / 4;
    h[r] = alpha[1] / 2 + alpha[2] / 4;
}

// The largest weighted error of the cosine series alpha(1..r) on the grid (as the grid stands:
// for an even length, the transformed one), summed by Clenshaw's recurrence for
// sum alpha(k) cos(2 pi f (k - 1)).
double WorstGridError(const RemezBuffers& buffers, int32_t G, const double* alpha, int32_t r)
{
    double worst = 0.0;
    for (int32_t k = 1; k <= G; ++k) {
        const double x = cos(2.0 * kPi * buffers.gridFrequency[k]);
        double b1 = 0.0, b2 = 0.0;
        for (int32_t j = r; j >= 2; --j) {
            const double b0 = alpha[j] + 2.0 * x * b1 - b2;
            b2 = b1;
            b1 = b0;
        }
        const double value = alpha[1] + x * b1 - b2;
        worst = fmax(worst, fabs(buffers.gridWeight[k] * (value - buffers.gridDesired[k])));
    }
    return worst;
}

// Whether the coefficients do what the exchange says: their error on the grid within a few times
// the deviation it reached. A three-band filter whose length was set by a narrow transition, with
// the other transition many times wider, settles, but the best filter of that length rises
// far above its bands in the wide transition (to 4e10 in one case), where no grid point holds
// it down. Some of the samples the coefficients are computed from lie there, and the
// interpolation gives them off by a quarter of their size: such taps would filter nothing like
// the request, so the design is refused instead of delivered.
bool CoefficientsMeetTheDeviation(const RemezBuffers& buffers, int32_t G, int32_t r, double deviation)
{
    const double kTrustFactor = 10.0, kTrustFloor = 1e-4;
    return WorstGridError(buffers, G, buffers.alpha, r) <= kTrustFactor * fabs(deviation) + kTrustFloor;
}

int32_t StoreTaps(FirKernel* kernel, int32_t N, const double* h, int32_t r)
{
    kernel->tapCount = N;
    kernel->floatTaps = static_cast<float*>(AllocHeapBlock(sizeof(float) * N));
    if (!kernel->floatTaps)
        return DESIGN_NO_MEMORY;
    for (int32_t j = 1; j <= r; ++j)
        kernel->floatTaps[j - 1] = kernel->floatTaps[N - j] = static_cast<float>(h[j]);
    return DESIGN_OK;
}

int32_t Design(int32_t N, int32_t B, int32_t density, FirKernel* kernel, const double* edges, const double* desired,
               const double* weights, RemezBuffers& buffers)
{
    const int32_t capacity = GridCapacity(density);
    if (!AllocateBuffers(buffers, capacity))
        return DESIGN_NO_MEMORY;
    // The per-term arrays bound the length whatever the design state allows.
    if (N > gDesignState.maxTaps || N > 2 * REMEZ_MAX_TERMS || N < 3)
        return DESIGN_BAD_LENGTH;
    if (B < 1)
        B = 1;
    if (density < 1)
        density = REMEZ_DEFAULT_DENSITY;
    const bool odd = N % 2 == 1;
    const int32_t r = N / 2 + (odd ? 1 : 0);
    const double step = 0.5 / (density * r);

    int32_t G = FillGrid(buffers, capacity, B, step, edges, desired, weights);
    if (G == 0)
        return DESIGN_REMEZ_FAILED;
    if (!odd)
        G = PrepareEvenLength(buffers, G, step);

    const RemezGrid grid = {buffers.gridFrequency, buffers.gridDesired, buffers.gridWeight, G};
    double deviation = 0.0;
    const int32_t status = RemezExchange(grid, buffers.extremals, r, buffers.alpha, &deviation);
    if (status != DESIGN_OK)
        return status;
    if (!CoefficientsMeetTheDeviation(buffers, G, r, deviation))
        return DESIGN_REMEZ_FAILED;
    HalfResponse(buffers.alpha, r, odd, buffers.halfResponse);
    return StoreTaps(kernel, N, buffers.halfResponse, r);
}

}  // namespace

int32_t DesignRemezFilter(int32_t N, int32_t B, int32_t density, FirKernel* kernel, const double* edges,
                          const double* desired, const double* weights)
{
    RemezBuffers& buffers = gDesignState.remez;
    const int32_t status = Design(N, B, density, kernel, edges, desired, weights, buffers);
    ReleaseBuffers(buffers);
    return status;
}
