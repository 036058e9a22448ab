// The designed filter and its release.
#pragma once

#include <stdint.h>

// The record and both tap arrays are separate zero-filled heap blocks: the front end allocates
// the record, the designers the arrays, and ReleaseKernel frees all three.
struct FirKernel {
    int32_t* intTaps;    // fixed-point copy with quantBits bits of magnitude; not read by the convolvers
    float* floatTaps;    // the taps the convolvers use
    int32_t tapCount;    // fewer than 128 selects direct convolution
    uint16_t quantBits;  // 1 to 12; every designer sets 12
};

enum { KERNEL_QUANT_BITS = 12 };

// A kernel slot is a FirKernel* owned by the caller. Frees the taps and the record the slot
// holds, if any, and empties the slot.
void ReleaseKernel(FirKernel** kernelSlot);
