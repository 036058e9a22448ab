// Four doubles to a register: the lanes of our own transform's AVX passes (fft_split_complex.h),
// the shared lane operations (base/simd_lanes.h) and the transform's own shuffles. The same
// operations as the SSE2 lanes, none fused, so a value comes out of either bit for bit alike.
#pragma once

#include "base/simd_lanes.h"

#if defined(ODL_AVX_DISPATCH)
struct AvxFftLanes : AvxLanes {
    // kWidth complex values (re, im, re, im, ...) apart into their parts, and back.
    ODL_AVX_CODE static void LoadInterleaved(const double* p, V& re, V& im)
    {
        const V first = _mm256_loadu_pd(p), second = _mm256_loadu_pd(p + 4);
        const V even = _mm256_permute2f128_pd(first, second, 0x20);  // values 0 and 2
        const V odd = _mm256_permute2f128_pd(first, second, 0x31);   // values 1 and 3
        re = _mm256_unpacklo_pd(even, odd);
        im = _mm256_unpackhi_pd(even, odd);
    }
    ODL_AVX_CODE static void StoreInterleaved(double* p, V re, V im)
    {
        const V even = _mm256_unpacklo_pd(re, im), odd = _mm256_unpackhi_pd(re, im);
        _mm256_storeu_pd(p, _mm256_permute2f128_pd(even, odd, 0x20));
        _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(even, odd, 0x31));
    }

    // (re, im) pairs: lanes 0 and 2 in PairsLow, lanes 1 and 3 in PairsHigh.
    ODL_AVX_CODE static V PairsLow(V re, V im) { return _mm256_unpacklo_pd(re, im); }
    ODL_AVX_CODE static V PairsHigh(V re, V im) { return _mm256_unpackhi_pd(re, im); }

    // kWidth runs of four neighbouring values, r[k] holding run k, into p[j] = value j of every
    // run: a 4 x 4 transpose, which is its own way back.
    ODL_AVX_CODE static void ToPoints(const V* r, V* p)
    {
        const V low01 = _mm256_unpacklo_pd(r[0], r[1]), high01 = _mm256_unpackhi_pd(r[0], r[1]);
        const V low23 = _mm256_unpacklo_pd(r[2], r[3]), high23 = _mm256_unpackhi_pd(r[2], r[3]);
        p[0] = _mm256_permute2f128_pd(low01, low23, 0x20);
        p[1] = _mm256_permute2f128_pd(high01, high23, 0x20);
        p[2] = _mm256_permute2f128_pd(low01, low23, 0x31);
        p[3] = _mm256_permute2f128_pd(high01, high23, 0x31);
    }
    ODL_AVX_CODE static void FromPoints(const V* p, V* r) { ToPoints(p, r); }
};
#endif
