// Direct-form FIR filtering of a selection in place, for short kernels.
#pragma once

#include <stdint.h>

#include "abi/edit_context.h"
#include "mix_levels.h"

// Kernels of up to this many taps are applied by direct convolution, longer ones through the FFT.
enum { DIRECT_CONVOLUTION_MAX_TAPS = 127 };

// Filters frames start .. start + length - 1 of the channels the context selects with `taps`
// (the kernel's float taps), writing the rounded, saturated filtered signal alone (`levels` is
// not used) under a progress display titled `title`. Samples before `start` count as silence and
// nothing is written past the selection. Returns 0 done, 1 cancelled by the user (frames before
// the cancelled one filtered, the rest untouched) or -1 out of memory (ShowLowMemory called,
// nothing touched).
int32_t ConvolveDirect(EditContext* ctx, MixLevels levels, const float* taps, int32_t tapCount, int32_t start,
                       int32_t length, const char* title);
