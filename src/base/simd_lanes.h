// The lane types that SIMD routines are written over (instruction_encoding.h): Sse2Lanes, two
// doubles to a register, and AvxLanes, four. Each operation is the same IEEE operation lane by
// lane in both, so a routine gives the same values in either. Loads and stores are unaligned:
// the Windows build's heap promises 8-byte alignment only, and on aligned data these run as fast
// as the aligned ones.
#pragma once

#include <stdint.h>

#include "instruction_encoding.h"

struct Sse2Lanes {
    using V = __m128d;
    static constexpr int kWidth = 2;

    static V Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, V v) { _mm_storeu_pd(p, v); }
    static V Set1(double x) { return _mm_set1_pd(x); }
    static V Zero() { return _mm_setzero_pd(); }
    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V Min(V a, V b) { return _mm_min_pd(a, b); }
    static V Max(V a, V b) { return _mm_max_pd(a, b); }
    static V And(V a, V b) { return _mm_and_pd(a, b); }
    static V Or(V a, V b) { return _mm_or_pd(a, b); }

    // Of (re, im) pairs: each pair's first value twice, its second twice, the pair swapped, and
    // a - b in the first lane of each pair with a + b in the second (x - y is x + (-y) exactly).
    static V DuplicateFirsts(V v) { return _mm_unpacklo_pd(v, v); }
    static V DuplicateSeconds(V v) { return _mm_unpackhi_pd(v, v); }
    static V SwapPairs(V v) { return _mm_shuffle_pd(v, v, 1); }
    static V SubAddPairs(V a, V b) { return _mm_add_pd(a, _mm_xor_pd(b, _mm_set_pd(0.0, -0.0))); }

    // Truncated toward zero into the low kWidth 32-bit lanes.
    static __m128i TruncateToInt32(V v) { return _mm_cvttpd_epi32(v); }

    // kWidth interleaved stereo frames of 16-bit samples, by channel, widened exactly.
    static void LoadStereo16(const uint8_t* bytes, V& left, V& right)
    {
        const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
        const __m128i samples = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);   // L0 R0 L1 R1
        const __m128i byChannel = _mm_shuffle_epi32(samples, _MM_SHUFFLE(3, 1, 2, 0));  // L0 L1 R0 R1
        left = _mm_cvtepi32_pd(byChannel);
        right = _mm_cvtepi32_pd(_mm_srli_si128(byChannel, 8));
    }

    // kWidth frames from two channels' 32-bit values (which lie in 16 bits), interleaved and
    // stored with one write.
    static void StoreStereo16(uint8_t* bytes, __m128i left, __m128i right)
    {
        const __m128i interleaved = _mm_unpacklo_epi32(left, right);  // L0 R0 L1 R1
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packs_epi32(interleaved, interleaved));
    }
};

#if defined(ODL_AVX_DISPATCH)
struct AvxLanes {
    using V = __m256d;
    static constexpr int kWidth = 4;

    ODL_AVX_CODE static V Load(const double* p) { return _mm256_loadu_pd(p); }
    ODL_AVX_CODE static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
    ODL_AVX_CODE static V Set1(double x) { return _mm256_set1_pd(x); }
    ODL_AVX_CODE static V Zero() { return _mm256_setzero_pd(); }
    ODL_AVX_CODE static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    ODL_AVX_CODE static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    ODL_AVX_CODE static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    ODL_AVX_CODE static V Min(V a, V b) { return _mm256_min_pd(a, b); }
    ODL_AVX_CODE static V Max(V a, V b) { return _mm256_max_pd(a, b); }
    ODL_AVX_CODE static V And(V a, V b) { return _mm256_and_pd(a, b); }
    ODL_AVX_CODE static V Or(V a, V b) { return _mm256_or_pd(a, b); }

    ODL_AVX_CODE static V DuplicateFirsts(V v) { return _mm256_movedup_pd(v); }
    ODL_AVX_CODE static V DuplicateSeconds(V v) { return _mm256_permute_pd(v, 0xf); }
    ODL_AVX_CODE static V SwapPairs(V v) { return _mm256_permute_pd(v, 0x5); }
    ODL_AVX_CODE static V SubAddPairs(V a, V b) { return _mm256_addsub_pd(a, b); }

    ODL_AVX_CODE static __m128i TruncateToInt32(V v) { return _mm256_cvttpd_epi32(v); }

    // Eight samples read with one load, parted by channel with one byte shuffle.
    ODL_AVX_CODE static void LoadStereo16(const uint8_t* bytes, V& left, V& right)
    {
        const __m128i byChannel = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));  // L0 R0 L1 R1 ...
        const __m128i parted = _mm_shuffle_epi8(words, byChannel);                       // L0 L1 L2 L3 R0 ...
        left = _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(parted));
        right = _mm256_cvtepi32_pd(_mm_srai_epi32(_mm_unpackhi_epi16(parted, parted), 16));
    }

    ODL_AVX_CODE static void StoreStereo16(uint8_t* bytes, __m128i left, __m128i right)
    {
        const __m128i low = _mm_unpacklo_epi32(left, right);   // L0 R0 L1 R1
        const __m128i high = _mm_unpackhi_epi32(left, right);  // L2 R2 L3 R3
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), _mm_packs_epi32(low, high));
    }
};
#else
using AvxLanes = Sse2Lanes;  // no 256-bit path in this build (instruction_encoding.h)
#endif
