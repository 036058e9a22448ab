// The one rounding step of every output sample: half away from zero, saturated to 16 bits.
#pragma once

#include <math.h>
#include <stdint.h>

#include <algorithm>

// Adding half a unit with the sign of v and truncating rounds halves away from zero; values
// beyond the 16-bit range are clipped silently. Clipping before truncating is the same as
// testing the rounded value, and without branches the loops over a block vectorise: filtered
// audio changes sign too often for a predicted branch to pay. The clip's operand order sends a
// NaN (only a broken kernel makes one) to 32767 rather than into an undefined conversion.
inline int32_t SaturateSample(double v)
{
    const double rounded = v + copysign(0.5, v);
    return static_cast<int32_t>(std::max(-32768.0, std::min(32767.0, rounded)));
}
