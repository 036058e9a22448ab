// The one rounding step of every output sample: half away from zero, saturated to 16 bits.
#pragma once

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "base/simd_lanes.h"

// SaturateSample's rule on a register's lanes: half away from zero as v + copysign(0.5, v), min
// and max taking the bound whenever std::min and std::max would (a NaN included), then
// truncation. The results are the low kWidth 32-bit lanes.
template <typename Lanes>
inline __m128i SaturateLanes(typename Lanes::V v)
{
    using L = Lanes;
    const typename L::V rounded = L::Add(v, L::Or(L::And(v, L::Set1(-0.0)), L::Set1(0.5)));
    const typename L::V clamped = L::Max(L::Min(rounded, L::Set1(32767.0)), L::Set1(-32768.0));
    return L::TruncateToInt32(clamped);
}

inline __m128i SaturatePair(__m128d v)
{
    return SaturateLanes<Sse2Lanes>(v);
}

// The two samples of SaturatePair stored `stride` bytes apart.
inline void StoreSamplePair(__m128i words, uint8_t* bytes, int32_t stride)
{
    const int16_t first = static_cast<int16_t>(_mm_cvtsi128_si32(words));
    const int16_t second = static_cast<int16_t>(_mm_cvtsi128_si32(_mm_srli_si128(words, 4)));
    memcpy(bytes, &first, sizeof first);
    memcpy(bytes + stride, &second, sizeof second);
}

// Adding half a unit with the sign of v and truncating rounds halves away from zero; values
// beyond the 16-bit range are clipped silently. Clipping before truncating is the same as
// testing the rounded value, and without branches the loops over a block vectorise: filtered
// audio changes sign too often for a predicted branch to pay. The clip's operand order sends a
// NaN (only a broken kernel makes one) to 32767 rather than into an undefined conversion.
inline int32_t SaturateSample(double v)
{
#if defined(__i386__)
    // The 32-bit compiler takes copysign's sign from v's upper half in memory, and the load of
    // the result waits on that store; in registers, the rule is one lane of the pair's.
    return _mm_cvtsi128_si32(SaturatePair(_mm_set_sd(v)));
#else
    const double rounded = v + copysign(0.5, v);
    return static_cast<int32_t>(std::max(-32768.0, std::min(32767.0, rounded)));
#endif
}
