// Overlap-add block convolution through the host's FFT, for long kernels.
#pragma once

#include <stdint.h>

#include "abi/edit_context.h"
#include "mix_levels.h"

// Filters frames start .. start + length - 1 of the channels the context selects with `taps`
// in blocks of tapCount frames, and writes each frame as the rounded, saturated mix of the
// filtered signal at levels.wetDb and the unfiltered one at levels.dryDb. The filtered signal is
// the one ConvolveDirect makes: silence before `start`, nothing written past the selection.
// Returns 0 done, 1 cancelled by the user (blocks before the cancelled report written, the rest
// untouched) or -1 out of memory (ShowLowMemory called, nothing touched).
int32_t ConvolveFft(EditContext* ctx, MixLevels levels, const float* taps, int32_t tapCount, int32_t start,
                    int32_t length, const char* title);

// The spectrum callback: multiplies the packed spectrum in place by the kernel spectrum `user`
// (the same layout), the two real terms first, then bin by bin as complex numbers. Returns 1.
int32_t ODLAPI MultiplySpectra(int32_t first, double* spectrum, int32_t n, void* user);

// The transform length for a kernel of tapCount taps: the smallest power of two not below
// 2 x tapCount - 1, and at least 2, so that the packed spectrum has both of its real terms
// (at most 2^30; ConvolveFft refuses a kernel longer than that as memory it cannot get).
int32_t FftLengthForTaps(int32_t tapCount);
