// Equiripple (minimax) design of even-symmetric linear-phase FIR filters by the Remez exchange,
// over piecewise-constant bands. Frequencies are fractions of the sample rate, 0 to 0.5.
#pragma once

#include <stdint.h>

#include "fir_kernel.h"

enum {
    REMEZ_ITERATION_LIMIT = 25,
    REMEZ_DEFAULT_DENSITY = 16,
    REMEZ_MAX_TERMS = 256,                      // cosine terms of the longest filter, 512 taps
    REMEZ_TERM_CAPACITY = REMEZ_MAX_TERMS + 3,  // entries of each per-term work array
};

// The dense grid the exchange works on: G points at entries 1..G (entry 0 unused), ascending in
// frequency within each band.
struct RemezGrid {
    const double* F;  // frequency, cycles per sample
    const double* D;  // desired value
    const double* W;  // weight
    int32_t G;
};

// The failure marker of the interpolation helpers; a NaN means the same.
extern const double DEGENERATE;

// Designs N taps (3 to the design state's maxTaps) over B bands given by edges[2B] (ascending
// lower and upper edges), desired[B] and weights[B], on a grid of `density` points per term.
// On success kernel->tapCount is N and kernel->floatTaps a new, symmetric array of N taps;
// nothing else of the kernel is touched. Returns 0, DESIGN_CANCELLED, DESIGN_NO_MEMORY,
// DESIGN_BAD_LENGTH or DESIGN_REMEZ_FAILED; on failure the kernel gets no taps.
int32_t DesignRemezFilter(int32_t N, int32_t B, int32_t density, FirKernel* kernel, const double* edges,
                          const double* desired, const double* weights);

// The exchange on `grid` for r cosine terms, starting from the extremal indices e(1..r+1); e
// needs r + 2 entries after entry 0. On success alpha(1..r+2)
// holds the cosine coefficients and *deviation the final deviation. Reports to the progress
// display, which it opens and ends. Returns 0, DESIGN_CANCELLED, DESIGN_NO_MEMORY or
// DESIGN_REMEZ_FAILED.
int32_t RemezExchange(const RemezGrid& grid, int32_t* e, int32_t r, double* alpha, double* deviation);

// The barycentric weight of x(k) among x(1..n), the product of the 2 (x(k) - x(i)) taken in m
// interleaved passes to keep it within range. DEGENERATE when the product vanishes.
double LagrangeWeight(int32_t k, int32_t n, int32_t m, const double* x);

// The current approximation, through (x(i), y(i)) with weights lambda(i), at the abscissa
// xf = cos(2 pi f). DEGENERATE when xf falls on an abscissa or the weights cancel.
double BarycentricValueAt(double xf, int32_t n, const double* x, const double* y, const double* lambda);

// The same at the frequency of grid point k, F(k).
double BarycentricValue(int32_t k, int32_t n, const double* F, const double* x, const double* y, const double* lambda);

inline bool IsDegenerate(double value)
{
    return value == DEGENERATE || value != value;
}
