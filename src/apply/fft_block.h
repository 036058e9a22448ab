// One block of the overlap-add convolution through the host's FFT, shared by the convolver of a
// selection and the streaming one of the plug-ins.
#pragma once

#include <stdint.h>

#include "abi/host_signal_fft.h"

// The spectrum callback: multiplies the packed spectrum in place by the kernel spectrum `user`
// (the same layout), the two real terms first, then bin by bin as complex numbers. Returns 1.
int32_t ODLAPI MultiplySpectra(int32_t first, double* spectrum, int32_t n, void* user);

// The transform length for a kernel of tapCount taps: the smallest power of two not below
// 2 x tapCount - 1, and at least 2, so that the packed spectrum has both of its real terms
// (at most 2^30; ConvolveFft refuses a kernel longer than that as memory it cannot get).
int32_t FftLengthForTaps(int32_t tapCount);

// Filters the first `frames` frames of `block` (n doubles) in place with the kernel spectrum:
// afterwards block[t] is the linear convolution of those frames with the taps, for t below
// 2 x tapCount - 1. The stretch from tapCount to 2 x tapCount - 2 must be zero on entry (the
// overhang of the block before, moved out and cleared); the rest of the padding is cleared here.
void FilterFftBlock(OdSigFft* fft, double* block, double* kernelSpectrum, int32_t n, int32_t frames, int32_t tapCount);

// Fills `kernelSpectrum` (n doubles, zero past the taps) with the spectrum of n x taps, which
// carries the 1/n of each block's forward transform, and answers the FFT handle for length n
// that made it (null when the host library gave none; the caller releases it).
OdSigFft* PrepareKernelSpectrum(double* kernelSpectrum, const float* taps, int32_t tapCount, int32_t n);
