// One designed EQ for a stream of frames: the process's own design and filter for a settings
// payload at a sample rate, or, where the process refuses the settings, the sound passed through
// with the refusal code. Designing allocates and may take a while; running allocates nothing.
#pragma once

#include <stdint.h>

#include "apply/stream_precision.h"
#include "eq_controls.h"

struct EqFilter;

// Everything that decides a filter, in a record that copies without allocating.
struct EqSettings {
    enum { kMaxWords = 20 };
    int32_t words[kMaxWords];
    int32_t wordCount;
    StreamPrecision precision;

    bool operator==(const EqSettings& other) const;
    bool operator!=(const EqSettings& other) const { return !(*this == other); }
};

// Designs the process's filter for `settings` (normalised as the process normalises them) for a
// stream of `channels` channels (1 or 2, filtered as the process filters a mono sound or both
// channels of a stereo one) at `sampleRate`. Null only when memory for the record itself is
// refused. Safe to call from several threads: designs take turns.
EqFilter* DesignEqFilter(EqProcess process, const EqSettings& settings, uint32_t sampleRate, int32_t channels);
// Safe to call from several threads, like the design; null is ignored.
void DestroyEqFilter(EqFilter* filter);

// 0 while filtering, else the code of the refusal (the sound then passes through unchanged).
int32_t EqFilterStatus(const EqFilter* filter);
// The latency a host compensates: the block delay of the FFT path and, for the Parametric EQ,
// the linear-phase delay of its kernel, (taps - 1) / 2 rounded down.
int32_t EqFilterLatency(const EqFilter* filter);

// Frames after which the filter's output no longer depends on the silence before its first
// frame (an FIR filter's length and delay; a few decay times of the biquads): a filter that
// takes over from another runs that long beside it before the two are crossfaded.
int32_t EqFilterSettleFrames(const EqFilter* filter);

// in[c] into out[c] for every channel (out may be in).
void RunEqFilter(EqFilter* filter, const float* const* in, float* const* out, int32_t frames);
