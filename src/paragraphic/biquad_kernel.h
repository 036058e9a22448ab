// The Paragraphic EQ's filter kernel: one channel of a block of interleaved 16-bit samples through
// that channel's ChannelFilter, mixed with the unfiltered input and written back in place.
#pragma once

#include <stdint.h>

#include "biquad_design.h"

// Linear factors of the filtered signal and of the input in the output.
struct OutputMix {
    double wet;
    double dry;
};

// Runs `frames` frames starting at `samples` (the channel's first sample), stepping by `stride`
// samples: the active band slots in order up to the first inactive one (at most four), the two
// low-shelf stages, the two high-shelf stages, then o = wet v + dry x, truncated toward zero and
// clamped to 16 bits (a value that is not a number, which only a broken filter could make, is
// written as -32768). A shelf of kind ShelfBoost uses the boost formula; any other kind but
// ShelfOff the cut formula. The sections' memories carry over from call to call. Nothing
// happens for zero frames.
void FilterFrames(int16_t* samples, int32_t stride, const OutputMix* mix, BandSection* bands, ShelfSection* lowShelf,
                  ShelfSection* highShelf, int32_t frames);

// Both channels of `frames` interleaved stereo frames at once: channel 0 through `first`,
// channel 1 through `second`. The samples and memories afterwards are those of FilterFrames on
// each channel (stride 2), only in one pass.
void FilterStereoFrames(int16_t* samples, const OutputMix* mix, ChannelFilter* first, ChannelFilter* second,
                        int32_t frames);

// One high-shelf stage on the value in flight: replaces *value by the stage output and advances
// the stage's memory.
void RunHighShelfStage(double* value, ShelfCoefficients* stage);
