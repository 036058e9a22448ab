// A designed FIR kernel applied to a stream of frames that arrives in blocks of any size, as the
// plug-in interfaces of other hosts deliver it. The output is that of the selection's convolvers
// (ConvolveDirect below 128 taps, ConvolveFft from 128) over the whole stream since creation,
// bit for bit: the direct form with no delay, the FFT blocks of tapCount frames counted from the
// first frame and their output tapCount - 1 frames late, since a block is filtered only once its
// last frame has arrived. Creation allocates everything; processing allocates nothing.
#pragma once

#include <stdint.h>

#include "mix_levels.h"
#include "stream_precision.h"

struct FirStream;

// A stream of `channels` (1 or 2) channels through `taps`, mixed at `levels` where the FFT path
// mixes (the direct form, like ConvolveDirect, ignores them). Null when memory or the host's FFT
// is refused.
FirStream* CreateFirStream(const float* taps, int32_t tapCount, int32_t channels, StreamPrecision precision,
                           MixLevels levels);
// Releases a stream from CreateFirStream; null is ignored.
void DestroyFirStream(FirStream* stream);

// Frames by which the output lags the filtered signal: 0 for the direct form, tapCount - 1 for
// the FFT blocks.
int32_t FirStreamDelay(const FirStream* stream);

// Filters `frames` frames: in[c] and out[c] for each channel (out may be in). Until the first FFT
// block is complete the output is silence.
void RunFirStream(FirStream* stream, const float* const* in, float* const* out, int32_t frames);
