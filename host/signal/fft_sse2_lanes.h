// Two doubles to a register: the lanes of our own transform's SSE2 passes (fft_split_complex.h),
// the shared lane operations (base/simd_lanes.h) and the transform's own shuffles.
#pragma once

#include "base/simd_lanes.h"

struct Sse2FftLanes : Sse2Lanes {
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
