// The kernel's recurrences written out plainly, one formula a line, as an oracle for the tuned
// kernel and for the response evaluation.
#pragma once

#include <stdint.h>

#include "paragraphic/biquad_kernel.h"

// The value in flight after one section; each advances its section's memory.
double ReferenceBand(double v, BandCoefficients* band);
double ReferenceLowStage(double v, ShelfKind kind, ShelfCoefficients* stage);
double ReferenceHighStage(double v, ShelfCoefficients* stage);

// The whole kernel, frame by frame. Only for finite outputs (the tuned kernel also defines NaN).
void ReferenceFilterFrames(int16_t* samples, int32_t stride, const OutputMix& mix, ChannelFilter* filter,
                           int32_t frames);
