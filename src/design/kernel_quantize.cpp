// The finishing of a kernel: gain, the half Hamming window that cuts the curve design's response
// to length [Harris:1978], and the fixed-point copy.
//
// [Harris:1978]    F. J. Harris, "On the use of windows for harmonic analysis with the discrete
//                  Fourier transform", Proc. IEEE 66(1), January 1978, pp. 51-83.

#include "kernel_quantize.h"

#include <math.h>

#include "design_codes.h"
#include "design_state.h"
#include "base/heap_block.h"
#include "base/plugin_math.h"

namespace {

float PeakMagnitude(const float* taps, int32_t count)
{
    float peak = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        peak = fmaxf(peak, fabsf(taps[i]));
    return peak;
}

// The falling half of a Hamming window of half-length n: 1.0 at tap 0, 0.08 at tap n. The curve
// design's kernel is always longer than n; a shorter one is windowed as far as it reaches.
void ApplyFallingHalfHamming(float* taps, int32_t count, int32_t n)
{
    for (int32_t k = 0; k <= n && k < count; ++k)
        taps[k] = static_cast<float>(taps[k] * (0.54 - 0.46 * cos((n - k) * kPi / n)));
}

// A gain far below 1 (taps scaled by it, the peak not) puts the fixed-point value beyond 32 bits:
// the copy then saturates rather than converting out of range.
int32_t RoundHalfAwayFromZero(double v)
{
    const double rounded = v >= 0.0 ? v + 0.5 : v - 0.5;
    return static_cast<int32_t>(fmin(fmax(rounded, -2147483648.0), 2147483647.0));
}

}  // namespace

double DbToLinear(double dB)
{
    return pow(10.0, dB * 0.05);
}

int32_t QuantizeKernel(FirKernel* kernel, float gain)
{
    const int32_t count = kernel->tapCount;
    const uint16_t bits = kernel->quantBits;
    if (count <= 0 || bits == 0 || bits > KERNEL_QUANT_BITS)
        return DESIGN_COEFFICIENT_ERROR;
    const double fullScale = static_cast<double>((1 << bits) - 1);

    kernel->intTaps = static_cast<int32_t*>(AllocHeapBlock(sizeof(int32_t) * count));
    if (!kernel->intTaps)
        return DESIGN_NO_MEMORY;

    float* taps = kernel->floatTaps;
    const float peak = PeakMagnitude(taps, count);
    if (!(peak > 0.0f))
        return DESIGN_INTERNAL_MISC;
    const bool curveMode = gDesignState.curveMode != 0;
    if (peak > 1.0f && !curveMode)
        gain = gain / peak;
    const float scaledPeak = peak * gain;

    // The peak is taken before the window, the fixed-point values after it.
    if (curveMode)
        ApplyFallingHalfHamming(taps, count, gDesignState.windowLength);
    for (int32_t i = 0; i < count; ++i) {
        kernel->intTaps[i] = RoundHalfAwayFromZero(fullScale * taps[i] / scaledPeak);
        taps[i] = gain * taps[i];
    }
    return DESIGN_OK;
}
