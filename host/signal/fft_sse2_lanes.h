// Two doubles to a register: the lanes of our own transform's SSE2 passes (fft_split_complex.h).
// Loads and stores are unaligned: the Windows build's allocator promises 8-byte alignment only,
// and on aligned data these run as fast as the aligned ones.
#pragma once

#include <emmintrin.h>

struct Sse2Lanes {
    using V = __m128d;
    static constexpr int kWidth = 2;

    static V Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, V v) { _mm_storeu_pd(p, v); }
    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }

    // kWidth complex values (re, im, re, im, ...) apart into their parts, and back.
    static void LoadInterleaved(const double* p, V& re, V& im)
    {
        const V first = _mm_loadu_pd(p), second = _mm_loadu_pd(p + 2);
        re = _mm_unpacklo_pd(first, second);
        im = _mm_unpackhi_pd(first, second);
    }
    static void StoreInterleaved(double* p, V re, V im)
    {
        _mm_storeu_pd(p, _mm_unpacklo_pd(re, im));
        _mm_storeu_pd(p + 2, _mm_unpackhi_pd(re, im));
    }

    // Lane by lane, (re, im) pairs: the lower lane's pair, then the upper lane's.
    static V PairsLow(V re, V im) { return _mm_unpacklo_pd(re, im); }
    static V PairsHigh(V re, V im) { return _mm_unpackhi_pd(re, im); }

    // kWidth runs of four neighbouring values, loaded as r[0..3] (r[2k], r[2k+1] hold run k),
    // into p[j] = value j of every run; FromPoints is the way back.
    static void ToPoints(const V* r, V* p)
    {
        p[0] = _mm_unpacklo_pd(r[0], r[2]);
        p[1] = _mm_unpackhi_pd(r[0], r[2]);
        p[2] = _mm_unpacklo_pd(r[1], r[3]);
        p[3] = _mm_unpackhi_pd(r[1], r[3]);
    }
    static void FromPoints(const V* p, V* r)
    {
        r[0] = _mm_unpacklo_pd(p[0], p[1]);
        r[2] = _mm_unpackhi_pd(p[0], p[1]);
        r[1] = _mm_unpacklo_pd(p[2], p[3]);
        r[3] = _mm_unpackhi_pd(p[2], p[3]);
    }
};
