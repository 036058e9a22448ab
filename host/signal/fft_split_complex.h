// Complex arithmetic on two complex numbers at a time, kept split: one SSE2 register holds two
// real parts, another the two imaginary parts. A product then takes four multiplications and
// two sums for two numbers, with no shuffling, and a quarter turn is only an exchange of the two
// registers and one sign; this is how our own transform's passes run.
#pragma once

#include <emmintrin.h>

struct SplitComplex {
    __m128d re, im;
};

inline SplitComplex LoadSplit(const double* re, const double* im)
{
    return {_mm_loadu_pd(re), _mm_loadu_pd(im)};
}
inline void StoreSplit(double* re, double* im, SplitComplex a)
{
    _mm_storeu_pd(re, a.re);
    _mm_storeu_pd(im, a.im);
}

inline SplitComplex operator+(SplitComplex a, SplitComplex b)
{
    return {_mm_add_pd(a.re, b.re), _mm_add_pd(a.im, b.im)};
}
inline SplitComplex operator-(SplitComplex a, SplitComplex b)
{
    return {_mm_sub_pd(a.re, b.re), _mm_sub_pd(a.im, b.im)};
}

inline __m128d Negate(__m128d a)
{
    return _mm_xor_pd(a, _mm_set1_pd(-0.0));
}

// -i a forward, +i a for the inverse.
template <bool inverse>
inline SplitComplex QuarterTurn(SplitComplex a)
{
    return inverse ? SplitComplex{Negate(a.im), a.re} : SplitComplex{a.im, Negate(a.re)};
}

// w a, or conj(w) a for the inverse.
template <bool inverse>
inline SplitComplex Rotate(SplitComplex a, SplitComplex w)
{
    if (inverse)
        return {_mm_add_pd(_mm_mul_pd(a.re, w.re), _mm_mul_pd(a.im, w.im)),
                _mm_sub_pd(_mm_mul_pd(a.im, w.re), _mm_mul_pd(a.re, w.im))};
    return {_mm_sub_pd(_mm_mul_pd(a.re, w.re), _mm_mul_pd(a.im, w.im)),
            _mm_add_pd(_mm_mul_pd(a.re, w.im), _mm_mul_pd(a.im, w.re))};
}

// Two pairs (a0, a1), (b0, b1) into (a0, b0), (a1, b1), in both parts.
inline void Transpose(SplitComplex& a, SplitComplex& b)
{
    const SplitComplex low = {_mm_unpacklo_pd(a.re, b.re), _mm_unpacklo_pd(a.im, b.im)};
    b = {_mm_unpackhi_pd(a.re, b.re), _mm_unpackhi_pd(a.im, b.im)};
    a = low;
}
