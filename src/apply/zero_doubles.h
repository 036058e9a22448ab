// Zeroing a run of doubles. The C library's memset under Wine stores four bytes at a time, which
// made the zero padding of every transform block cost several times what it does natively: the
// Windows build zeroes with the compiler's own stores, two doubles at a time.
#pragma once

#include <stdint.h>
#include <string.h>

#if defined(_WIN32)
#include <emmintrin.h>

inline void ZeroDoubles(double* p, int32_t count)
{
    const __m128d zero = _mm_setzero_pd();
    int32_t i = 0;
    for (; i + 1 < count; i += 2) {
        _mm_storeu_pd(p + i, zero);
        // An empty barrier on the pointer: without it the compiler turns the loop back into a
        // call of memset.
        __asm__("" : "+r"(p));
    }
    if (i < count)
        p[i] = 0.0;
}
#else
inline void ZeroDoubles(double* p, int32_t count)
{
    if (count > 0)
        memset(p, 0, sizeof(double) * static_cast<size_t>(count));
}
#endif
