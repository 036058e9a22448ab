// Overlap-add block convolution through the host's FFT, for long kernels.
#pragma once

#include <stdint.h>

#include "abi/edit_context.h"
#include "fft_block.h"
#include "mix_levels.h"

// Filters frames start .. start + length - 1 of the channels the context selects with `taps`
// in blocks of tapCount frames, and writes each frame as the rounded, saturated mix of the
// filtered signal at levels.wetDb and the unfiltered one at levels.dryDb. The filtered signal is
// the one ConvolveDirect makes: silence before `start`, nothing written past the selection.
// Returns 0 done, 1 cancelled by the user (blocks before the cancelled report written, the rest
// untouched) or -1 out of memory (ShowLowMemory called, nothing touched).
int32_t ConvolveFft(EditContext* ctx, MixLevels levels, const float* taps, int32_t tapCount, int32_t start,
                    int32_t length, const char* title);
