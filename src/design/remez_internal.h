// Pieces of the Remez exchange shared between its source files.
#pragma once

#include <stdint.h>

#include "remez_design.h"

// The exchange's per-term arrays, indexed from 1 like every Remez array (entry 0 unused).
struct ExchangeWork {
    double* x;       // abscissae cos(2 pi f) of the extremal frequencies
    double* y;       // ordinates of the current approximation there
    double* lambda;  // barycentric weights
    double* a;       // samples of the approximation for the inverse DFT
    double* p;       // polynomial work of the coefficient stage
    double* q;
};

// The approximation of the last iteration turned into the cosine coefficients alpha(1..r+2),
// through an inverse DFT and, when the grid does not span the whole band, the map back from the
// stretched variable. 0, or DESIGN_REMEZ_FAILED when an interpolation degenerates.
int32_t ComputeCosineCoefficients(const RemezGrid& grid, int32_t r, const ExchangeWork& work, double* alpha);

// lambda(k) = LagrangeWeight(k, n, m, x) for k = 1..n, computed side by side with identical
// results; false as soon as one degenerates.
bool LagrangeWeights(int32_t n, int32_t m, const double* x, double* lambda);
