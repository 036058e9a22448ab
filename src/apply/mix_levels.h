// The levels at which the block convolution mixes the filtered and the unfiltered signal.
#pragma once

#include <stdint.h>

// Levels in dB. The FIR pipeline always passes 0 and -90: the filtered signal at full level with
// a trace of the dry one. The direct convolution ignores them.
struct MixLevels {
    int32_t wetDb;
    int32_t dryDb;
};

// The levels the FIR processes filter at, whatever their settings.
constexpr MixLevels kFirPipelineLevels = {0, -90};

// The same two as linear gains: each output sample is dry x unfiltered + wet x filtered.
struct MixWeights {
    double wet;
    double dry;
};
