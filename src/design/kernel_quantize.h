// Scaling, windowing and the fixed-point copy that finish every designed kernel.
#pragma once

#include "fir_kernel.h"

// 10 to the power dB / 20.
double DbToLinear(double dB);

// Needs floatTaps, tapCount and quantBits. Equiripple kernels (curve mode off) are scaled by
// `gain`, divided further by their peak when it exceeds 1; curve kernels (curve mode on) get the
// falling half of a Hamming window over the design's window length instead. Then intTaps holds
// the taps scaled so that the peak is 2^quantBits - 1. Returns 0, DESIGN_NO_MEMORY,
// DESIGN_INTERNAL_MISC (all taps zero) or DESIGN_COEFFICIENT_ERROR (no taps, bad quantBits).
int32_t QuantizeKernel(FirKernel* kernel, float gain);
