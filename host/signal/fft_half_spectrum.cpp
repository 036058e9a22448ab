#include "fft_half_spectrum.h"

#include <math.h>

#include <new>

#include "signal_math.h"

bool HalfSpectrumSplit::Build(int32_t n)
{
    m_ = n / 2;
    try {
        twiddles_.resize(m_ / 2 + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each root on its own, so that no error accumulates along the table.
    for (int32_t k = 0; k <= m_ / 2; ++k) {
        const double angle = -2.0 * kPi * k / n;
        twiddles_[k] = MakeTwiddle(cos(angle), sin(angle));
    }
    return true;
}

// With E and O the spectra of the even and odd samples, E_k = (Z_k + conj Z_(m-k)) / 2,
// O_k = (Z_k - conj Z_(m-k)) / 2i, X_k = E_k + W^k O_k and X_(m-k) = conj(E_k - W^k O_k),
// W = e^(-2 pi i / n). Bins k and m - k are made together from the same two inputs.
void HalfSpectrumSplit::Split(const double* z, const int32_t* offsets, FftComplex* packed, double factor) const
{
    const double r0 = z[offsets[0]], i0 = z[offsets[0] + 1];
    packed[0] = {factor * (r0 + i0), factor * (r0 - i0)};  // DC, then the n/2 term
    const __m128d half = _mm_set1_pd(0.5 * factor);
    // Locals, so that the stores (which the compiler cannot tell from *this) force no reloads.
    const int32_t m = m_;
    const FftTwiddle* w = twiddles_.data();
    for (int32_t k = 1; k <= m / 2; ++k) {
        const __m128d a = _mm_loadu_pd(z + offsets[k]);
        const __m128d b = Conj(_mm_loadu_pd(z + offsets[m - k]));
        const __m128d even = _mm_add_pd(a, b);
        const __m128d odd = QuarterTurn<false>(_mm_sub_pd(a, b));  // (a - b) / i
        const __m128d rotated = Rotate<false>(odd, w[k]);
        Store(packed + k, _mm_mul_pd(half, _mm_add_pd(even, rotated)));
        Store(packed + m - k, _mm_mul_pd(half, Conj(_mm_sub_pd(even, rotated))));
    }
}

// Split() backwards without its halving: Z'_k = E'_k + i O'_k with E'_k = X_k + conj X_(m-k) and
// O'_k = (X_k - conj X_(m-k)) conj W^k; then Z' = 2Z, and the inverse of length m carries the
// factor n/m = 2 that the inverse of length n has over it.
void HalfSpectrumSplit::Merge(const FftComplex* packed, const int32_t* offsets, double* z, double factor) const
{
    const double dc = packed[0].re;
    const double nyquist = packed[0].im;
    z[offsets[0]] = factor * (dc + nyquist);
    z[offsets[0] + 1] = factor * (dc - nyquist);
    const __m128d scale = _mm_set1_pd(factor);
    const int32_t m = m_;
    const FftTwiddle* w = twiddles_.data();
    for (int32_t k = 1; k <= m / 2; ++k) {
        const __m128d a = Load(packed + k);
        const __m128d b = Conj(Load(packed + m - k));
        const __m128d even = _mm_add_pd(a, b);
        const __m128d odd = Rotate<true>(_mm_sub_pd(a, b), w[k]);
        const __m128d turned = QuarterTurn<true>(odd);  // i O'
        // Bin m - k: E'_(m-k) = conj E'_k and O'_(m-k) = conj O'_k, so Z'_(m-k) = conj(E'_k - i O'_k).
        const __m128d high = Conj(_mm_sub_pd(even, turned));
        _mm_storeu_pd(z + offsets[k], _mm_mul_pd(scale, _mm_add_pd(even, turned)));
        _mm_storeu_pd(z + offsets[m - k], _mm_mul_pd(scale, high));
    }
}
