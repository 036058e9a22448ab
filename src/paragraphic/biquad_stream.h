// The Paragraphic EQ's filter applied to a stream of host samples that arrives in blocks of any
// size: the sections' memories carry over from block to block, so the output is that of a run
// of the process over the whole stream, sample for sample. Nothing here allocates, and the
// design calls only the host library's coefficient functions, so a stream can be prepared and
// run anywhere.
#pragma once

#include <stdint.h>

#include "apply/stream_precision.h"
#include "biquad_design.h"
#include "biquad_kernel.h"

enum { BIQUAD_STREAM_MAX_CHANNELS = 2 };

struct BiquadStream {
    ChannelFilter filters[BIQUAD_STREAM_MAX_CHANNELS];
    OutputMix mix;
    int32_t channels;
    StreamPrecision precision;
};

// Designs the stream for normalised `settings` at `sampleRate`, every channel from the same
// coefficients with memories at zero, mixed as the process mixes.
void PrepareBiquadStream(BiquadStream* stream, const ParagraphicSettings& settings, uint32_t sampleRate,
                         int32_t channels, StreamPrecision precision);

// Filters `frames` frames: in[c] into out[c] for each channel (out may be in). In 16-bit
// precision through the process's own kernel on 16-bit samples; in float precision through the
// same sections on the unrounded values, the output o = wet v + dry x neither truncated nor
// clamped.
void RunBiquadStream(BiquadStream* stream, const float* const* in, float* const* out, int32_t frames);
