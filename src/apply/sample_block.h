// Reading and writing runs of frames for the block convolution, one or two channels at a time,
// every sample through the context's cache window or the host's sample calls.
#pragma once

#include <stdint.h>

#include "abi/edit_context.h"
#include "mix_levels.h"

// One channel's buffers of a block: the samples read (then filtered in place) and their
// unfiltered copy.
struct BlockBuffers {
    double* block;
    double* dry;
};

// Reads up to `count` frames from *cursor (advancing it) while it is below `end`: channel
// `channel` into a's block and dry copy, and, when b is given, channel 1 into b's. Returns the
// frames read; buffer elements past them are untouched.
int32_t ReadSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, const BlockBuffers* a, const BlockBuffers* b,
                        int32_t count, int32_t channel);

// One channel's buffers of a block in the block convolution: the filtered block with its dry
// copy, and the tail of tapCount - 1 values the previous block left (its overhang).
struct OverlapBuffers {
    BlockBuffers samples;
    double* tail;
};

// Writes up to `count` frames at *cursor (advancing it) while it is below `end`: each value is
// weights.dry x dry + weights.wet x block, rounded and saturated; channel `channel` from a,
// channel 1 from b when it is given. Returns the frames written.
int32_t WriteSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, const BlockBuffers* a, const BlockBuffers* b,
                         int32_t count, MixWeights weights, int32_t channel);

// WriteSampleBlock with the block convolution's overlap-add folded into the same pass: the
// filtered value of block frame k is block[k] + tail[k] for k below tapCount - 1 (block[k] from
// there on), and each of those tail[k] then takes block[tapCount + k], which is cleared to zero,
// as the next block's padding. Only the frames written are touched, so a block of fewer than
// tapCount frames must be the last. Returns the frames written.
int32_t WriteOverlappedBlock(EditContext* ctx, int32_t* cursor, int32_t end, const OverlapBuffers* a,
                             const OverlapBuffers* b, int32_t count, int32_t tapCount, MixWeights weights,
                             int32_t channel);
