#include "fft_half_spectrum.h"

#include <math.h>

#include <new>

#include "signal_math.h"

namespace {

inline FftComplex operator+(FftComplex a, FftComplex b)
{
    return {a.re + b.re, a.im + b.im};
}
inline FftComplex operator-(FftComplex a, FftComplex b)
{
    return {a.re - b.re, a.im - b.im};
}
inline FftComplex operator*(FftComplex a, FftComplex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline FftComplex operator*(double s, FftComplex a)
{
    return {s * a.re, s * a.im};
}
inline FftComplex Conj(FftComplex a)
{
    return {a.re, -a.im};
}

}  // namespace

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
        twiddles_[k] = {cos(angle), sin(angle)};
    }
    return true;
}

// With E and O the spectra of the even and odd samples, E_k = (Z_k + conj Z_(m-k)) / 2,
// O_k = (Z_k - conj Z_(m-k)) / 2i, X_k = E_k + W^k O_k and X_(m-k) = conj(E_k - W^k O_k),
// W = e^(-2 pi i / n). Bins k and m - k are made together, so the pass works in place.
void HalfSpectrumSplit::Split(FftComplex* z, double factor) const
{
    const FftComplex z0 = z[0];
    z[0] = {factor * (z0.re + z0.im), factor * (z0.re - z0.im)};  // DC, then the n/2 term
    const double half = 0.5 * factor;
    for (int32_t k = 1; k <= m_ / 2; ++k) {
        const FftComplex a = z[k];
        const FftComplex b = Conj(z[m_ - k]);
        const FftComplex even = a + b;
        const FftComplex diff = a - b;
        const FftComplex odd = {diff.im, -diff.re};  // diff / i
        const FftComplex rotated = twiddles_[k] * odd;
        z[k] = half * (even + rotated);
        z[m_ - k] = half * Conj(even - rotated);
    }
}

// Split() backwards without its halving: Z'_k = E'_k + i O'_k with E'_k = X_k + conj X_(m-k) and
// O'_k = (X_k - conj X_(m-k)) conj W^k; then Z' = 2Z, and the inverse of length m carries the
// factor n/m = 2 that the inverse of length n has over it.
void HalfSpectrumSplit::Merge(FftComplex* z, double factor) const
{
    const double dc = z[0].re;
    const double nyquist = z[0].im;
    z[0] = {factor * (dc + nyquist), factor * (dc - nyquist)};
    for (int32_t k = 1; k <= m_ / 2; ++k) {
        const FftComplex a = z[k];
        const FftComplex b = Conj(z[m_ - k]);
        const FftComplex even = a + b;
        const FftComplex odd = (a - b) * Conj(twiddles_[k]);
        z[k] = factor * (even + FftComplex{-odd.im, odd.re});
        // Bin m - k: E'_(m-k) = conj E'_k and O'_(m-k) = conj O'_k.
        z[m_ - k] = factor * (Conj(even) + FftComplex{odd.im, odd.re});
    }
}
