// The Graphic EQ's frequency-sampling design: band gains -> piecewise-linear curve -> sampled
// spectrum -> impulse response by the inverse FFT -> the first N taps under a half Hamming window.
#pragma once

#include "design_request.h"
#include "fir_kernel.h"

// Designs set 0 of the band table into the zero-filled kernel in the slot. Needs the progress
// display opened with a total of 25 per enabled band of nonzero gain, which gDesignState's
// progressBudget holds. Doubles negative gains of bands 0 and 1 in the request. Returns 0,
// DESIGN_CANCELLED, DESIGN_NO_MEMORY, DESIGN_ALL_BANDS_ZERO or the code of BuildCurveKernel.
int32_t DesignEqCurve(FilterDesignSpec* spec, FirKernel** kernelSlot, SignalFormat format);

// Mirrors the M = L/2 curve samples S into a real L-point spectrum, transforms it and fills the
// kernel with L taps, quantised. Returns 0, DESIGN_CANCELLED, DESIGN_NO_MEMORY or the code of
// InverseFft or QuantizeKernel.
int32_t BuildCurveKernel(int32_t L, const double* S, FirKernel* kernel);

// Enabled set-0 bands whose gain is not exactly 0 dB: what the curve design has to do.
int32_t CountGainBands(const FilterDesignSpec* spec);
