// What the passes of our own complex FFT read, laid out once per length by the transform
// (fft_own_transform.cpp), and the two entry points each instruction set's passes offer. This
// header stays free of any instruction set's code: the AVX passes are built from a file of
// their own (fft_own_passes_avx.cpp) that must share no inline function with the SSE2 build.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct OwnFftPlan {
    int32_t m;                   // the complex length
    int32_t passes;              // radix-4 passes
    const double* twiddles;      // see OwnRealTransform::BuildTwiddles
    const size_t* passTwiddles;  // where each radix-4 pass's twiddles start, h = 1 first
    size_t radixTwoTwiddles;     // where the radix-2 pass's start
};

// The interleaved samples (x[2j] + i x[2j+1]) and the complex values in parts.
struct OwnFftBuffers {
    double* interleaved;
    double* re;
    double* im;
};

using OwnComplexFft = void (*)(const OwnFftPlan&, const OwnFftBuffers&);

struct OwnFftPasses {
    // Unnormalised DFT of length m with e^(-...): natural order in (interleaved), the spectrum
    // out in the parts' buffer, laid out as OwnSpectrumOffset says.
    OwnComplexFft forward;
    // Unnormalised DFT of length m with e^(+...): the spectrum in, so laid out; natural order
    // out (interleaved).
    OwnComplexFft inverse;
    // The shortest m they take.
    int32_t shortest;
    // Doubles to a register.
    int32_t width;
};

// Where the passes keep the spectrum's bin k (its real part; the imaginary part follows), in
// doubles from the start of the parts' buffer (re, with im = re + m). The bins lie in bit-
// reversed order, and the last forward pass writes them as it computes them: the 4 x width bins
// of width butterflies go as (re, im) pairs into the same block's real and imaginary parts, so
// that the half-spectrum split reads each bin with one load.
int32_t OwnSpectrumOffset(int32_t k, int32_t m, int32_t width);

const OwnFftPasses& Sse2OwnFftPasses();
// Null where the build has no AVX passes.
const OwnFftPasses* AvxOwnFftPasses();
