// What the five coefficient functions share: the range of inputs they design for, the sections
// that leave the signal alone, and the test that a feedback pair is stable as stored.
#pragma once

#include <stdint.h>

#include "abi/host_signal.h"
#include "signal_math.h"

namespace section_support {

// Frequencies below this fraction of the rate (20 Hz at 20 MHz) have a pole pair too close to
// z = 1 for the kernel's direct form to hold its centre; they, and everything at or above half
// the rate, get a section that passes its input on unchanged.
constexpr double kLowestFrequency = 1e-6;
// Gains beyond this many dB are designed as this many dB (the settings stay within 25).
constexpr double kLargestGainDb = 60.0;

// True when the parameters describe a section worth designing: a frequency in
// [kLowestFrequency, 0.5), a non-zero finite gain and a positive finite shape.
bool IsDesignable(const SectionDesignParams& params);

// The gain in dB, limited to +-kLargestGainDb.
double LimitedGainDb(double gainDb);

// A band section whose output is its input, bit for bit (g = 0, everything else 0).
void SetPassThrough(BandCoefficients* out);
// A shelf stage whose output is its input, bit for bit, with either stage formula (d = 1).
void SetPassThrough(ShelfCoefficients* out);

// True when the recursion w = ... + a1 w1 - a2 w2, with these very doubles, has both poles strictly
// inside the unit circle. The two sums are compared in a form whose sign is exact.
bool IsStableFeedback(double a1, double a2);

}  // namespace section_support
