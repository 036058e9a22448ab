// Reading and writing runs of frames for the block convolution, one or two channels at a time,
// every sample through the context's cache window or the host's sample calls.
#pragma once

#include <stdint.h>

#include "edit_context.h"

// Reads up to `count` frames from *cursor (advancing it) while it is below `end`: channel
// `channel` into inA and dryA, and, when inB is given, channel 1 into inB and dryB (inB and dryB
// come together or not at all). Returns the frames read; buffer elements past them are untouched.
int32_t ReadSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, double* inA, double* inB, double* dryA,
                        double* dryB, int32_t count, int32_t channel);

// Writes up to `count` frames at *cursor (advancing it) while it is below `end`: each value is
// dryWeight x dry + wetWeight x wet, rounded and saturated; channel `channel` from the A buffers,
// channel 1 from the B buffers when wetB is given (with dryB). Returns the frames written.
int32_t WriteSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, const double* wetA, const double* wetB,
                         const double* dryA, const double* dryB, int32_t count, double dryWeight, double wetWeight,
                         int32_t channel);
