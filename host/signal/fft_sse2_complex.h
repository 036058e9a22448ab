// Complex arithmetic of our own transform, one complex number (re, im) per SSE2 register.
//
// A twiddle w is kept as the two registers its product needs, (w.re, w.re) and (-w.im, w.im):
// then w a = re * a + im * swap(a) and conj(w) a = re * a - im * swap(a), a shuffle, two
// products and a sum, where splitting w apart at every use would cost two more shuffles.
#pragma once

#include <emmintrin.h>

struct FftComplex {
    double re, im;
};

struct FftTwiddle {
    double re[2];  // (w.re, w.re)
    double im[2];  // (-w.im, w.im)
};

inline FftTwiddle MakeTwiddle(double re, double im)
{
    return FftTwiddle{{re, re}, {-im, im}};
}

// Unaligned loads and stores: the Windows build's allocator promises 8-byte alignment only, and
// on aligned data these run as fast as the aligned ones.
inline __m128d Load(const FftComplex* z)
{
    return _mm_loadu_pd(&z->re);
}
inline void Store(FftComplex* z, __m128d v)
{
    _mm_storeu_pd(&z->re, v);
}
inline __m128d Swap(__m128d a)
{
    return _mm_shuffle_pd(a, a, 1);
}

// w a, or conj(w) a for the inverse.
template <bool inverse>
inline __m128d Rotate(__m128d a, const FftTwiddle& w)
{
    const __m128d direct = _mm_mul_pd(_mm_loadu_pd(w.re), a);
    const __m128d cross = _mm_mul_pd(_mm_loadu_pd(w.im), Swap(a));
    return inverse ? _mm_sub_pd(direct, cross) : _mm_add_pd(direct, cross);
}

// conj(a): the sign of the imaginary part flipped.
inline __m128d Conj(__m128d a)
{
    return _mm_xor_pd(a, _mm_set_pd(-0.0, 0.0));
}

// -i a forward, +i a for the inverse (a quarter turn of the transform's own direction).
template <bool inverse>
inline __m128d QuarterTurn(__m128d a)
{
    return _mm_xor_pd(Swap(a), inverse ? _mm_set_pd(0.0, -0.0) : _mm_set_pd(-0.0, 0.0));
}
