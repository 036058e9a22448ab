// How a stream of host samples (full scale 1.0) meets the 16-bit arithmetic of the processes.
#pragma once

#include <stdint.h>

enum class StreamPrecision : int32_t {
    // The input scaled by 32768 and filtered as it is; the output the unrounded result / 32768.
    Float = 0,
    // As the editor: the input rounded and saturated to 16 bits, the output the rounded and
    // saturated 16-bit result / 32768.
    Sixteen = 1,
};

// A host sample on the 16-bit scale, as the precision takes it in.
double StreamInputSample(float sample, StreamPrecision precision);
// The value the filter produced (on the 16-bit scale) as the precision gives it back.
float StreamOutputSample(double value, StreamPrecision precision);
