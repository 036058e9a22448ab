#include "fft_half_spectrum.h"

#include <math.h>

#include <new>

#include "base/instruction_encoding.h"
#include "signal_math.h"

namespace {

// Two bins' (re, im) pairs into their real parts and their imaginary parts, and back.
inline void LoadBins(const double* first, const double* second, __m128d& re, __m128d& im)
{
    const __m128d a = _mm_loadu_pd(first), b = _mm_loadu_pd(second);
    re = _mm_unpacklo_pd(a, b);
    im = _mm_unpackhi_pd(a, b);
}
inline void StoreBins(double* first, double* second, __m128d re, __m128d im)
{
    _mm_storeu_pd(first, _mm_unpacklo_pd(re, im));
    _mm_storeu_pd(second, _mm_unpackhi_pd(re, im));
}
inline __m128d Negate(__m128d a)
{
    return _mm_xor_pd(a, _mm_set1_pd(-0.0));
}

}  // namespace

bool HalfSpectrumSplit::Build(int32_t n)
{
    m_ = n / 2;
    try {
        pairTwiddles_.resize(2 * static_cast<size_t>(m_ / 2 + 1));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each root on its own, so that no error accumulates along the table.
    for (int32_t k = 1; k <= m_ / 2; ++k) {
        const double angle = -2.0 * kPi * k / n;
        double* pair = &pairTwiddles_[PairTwiddle(k)];
        pair[0] = cos(angle);
        pair[2] = sin(angle);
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
    if (m_ >= 4) {
        SplitPairs(z, offsets, packed, factor);
        return;
    }
    const __m128d half = _mm_set1_pd(0.5 * factor);
    const int32_t m = m_;
    for (int32_t k = 1; k <= m / 2; ++k) {
        const double* pair = &pairTwiddles_[PairTwiddle(k)];
        const FftTwiddle w = MakeTwiddle(pair[0], pair[2]);
        const __m128d a = _mm_loadu_pd(z + offsets[k]);
        const __m128d b = Conj(_mm_loadu_pd(z + offsets[m - k]));
        const __m128d even = _mm_add_pd(a, b);
        const __m128d odd = QuarterTurn<false>(_mm_sub_pd(a, b));  // (a - b) / i
        const __m128d rotated = Rotate<false>(odd, w);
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
    if (m_ >= 4) {
        MergePairs(packed, offsets, z, factor);
        return;
    }
    const __m128d scale = _mm_set1_pd(factor);
    const int32_t m = m_;
    for (int32_t k = 1; k <= m / 2; ++k) {
        const double* pair = &pairTwiddles_[PairTwiddle(k)];
        const FftTwiddle w = MakeTwiddle(pair[0], pair[2]);
        const __m128d a = Load(packed + k);
        const __m128d b = Conj(Load(packed + m - k));
        const __m128d even = _mm_add_pd(a, b);
        const __m128d odd = Rotate<true>(_mm_sub_pd(a, b), w);
        const __m128d turned = QuarterTurn<true>(odd);  // i O'
        // Bin m - k: E'_(m-k) = conj E'_k and O'_(m-k) = conj O'_k, so Z'_(m-k) = conj(E'_k - i O'_k).
        const __m128d high = Conj(_mm_sub_pd(even, turned));
        _mm_storeu_pd(z + offsets[k], _mm_mul_pd(scale, _mm_add_pd(even, turned)));
        _mm_storeu_pd(z + offsets[m - k], _mm_mul_pd(scale, high));
    }
}

namespace {

// Split() on two bins at a time. With A = Z_k and B = Z_(m-k) (b = conj B), a + b and a - b take
// B's imaginary parts with the opposite sign, and the quarter turn and the product by W^k are
// written out so that each value is the sum of the same two products as in Split(); only the
// conjugate of bin m - k keeps its sign flip, so that a zero keeps its sign too.
void SplitPairsBody(const double* w, int32_t m, const double* z, const int32_t* offsets, double* out, double factor)
{
    const __m128d half = _mm_set1_pd(0.5 * factor);
    for (int32_t k = 1; k < m / 2; k += 2) {
        __m128d aRe, aIm, bRe, bIm;
        LoadBins(z + offsets[k], z + offsets[k + 1], aRe, aIm);
        LoadBins(z + offsets[m - k], z + offsets[m - k - 1], bRe, bIm);
        const __m128d evenRe = _mm_add_pd(aRe, bRe), evenIm = _mm_sub_pd(aIm, bIm);
        const __m128d diffRe = _mm_sub_pd(aRe, bRe), diffIm = _mm_add_pd(aIm, bIm);
        // (a - b) / i = (diff.im, -diff.re), times W^k.
        const __m128d cos = _mm_loadu_pd(w + 2 * (k - 1)), sin = _mm_loadu_pd(w + 2 * (k - 1) + 2);
        const __m128d rotatedRe = _mm_add_pd(_mm_mul_pd(cos, diffIm), _mm_mul_pd(sin, diffRe));
        const __m128d rotatedIm = _mm_sub_pd(_mm_mul_pd(sin, diffIm), _mm_mul_pd(cos, diffRe));
        StoreBins(out + 2 * k, out + 2 * k + 2, _mm_mul_pd(half, _mm_add_pd(evenRe, rotatedRe)),
                  _mm_mul_pd(half, _mm_add_pd(evenIm, rotatedIm)));
        StoreBins(out + 2 * (m - k), out + 2 * (m - k - 1), _mm_mul_pd(half, _mm_sub_pd(evenRe, rotatedRe)),
                  _mm_mul_pd(half, Negate(_mm_sub_pd(evenIm, rotatedIm))));
    }
}

// Merge() on two bins at a time, written out as SplitPairs() is: i O' adds to E' as
// (E'.re - O'.im, E'.im + O'.re), and bin m - k keeps the sign flip of its conjugate.
void MergePairsBody(const double* w, int32_t m, const double* in, const int32_t* offsets, double* z, double factor)
{
    const __m128d scale = _mm_set1_pd(factor);
    for (int32_t k = 1; k < m / 2; k += 2) {
        __m128d aRe, aIm, bRe, bIm;
        LoadBins(in + 2 * k, in + 2 * k + 2, aRe, aIm);
        LoadBins(in + 2 * (m - k), in + 2 * (m - k - 1), bRe, bIm);
        const __m128d evenRe = _mm_add_pd(aRe, bRe), evenIm = _mm_sub_pd(aIm, bIm);
        const __m128d diffRe = _mm_sub_pd(aRe, bRe), diffIm = _mm_add_pd(aIm, bIm);
        // O' = (a - b) conj W^k.
        const __m128d cos = _mm_loadu_pd(w + 2 * (k - 1)), sin = _mm_loadu_pd(w + 2 * (k - 1) + 2);
        const __m128d oddRe = _mm_add_pd(_mm_mul_pd(cos, diffRe), _mm_mul_pd(sin, diffIm));
        const __m128d oddIm = _mm_sub_pd(_mm_mul_pd(cos, diffIm), _mm_mul_pd(sin, diffRe));
        StoreBins(z + offsets[k], z + offsets[k + 1], _mm_mul_pd(scale, _mm_sub_pd(evenRe, oddIm)),
                  _mm_mul_pd(scale, _mm_add_pd(evenIm, oddRe)));
        StoreBins(z + offsets[m - k], z + offsets[m - k - 1], _mm_mul_pd(scale, _mm_add_pd(evenRe, oddIm)),
                  _mm_mul_pd(scale, Negate(_mm_sub_pd(evenIm, oddRe))));
    }
}

}  // namespace

// The pairs in the widest encoding the processor has: the same operations, so the same values.
void HalfSpectrumSplit::SplitPairs(const double* z, const int32_t* offsets, FftComplex* packed, double factor) const
{
    WidestEncoding<SplitPairsBody, const double*, int32_t, const double*, const int32_t*, double*, double>(
        pairTwiddles_.data(), m_, z, offsets, &packed[0].re, factor);
}

void HalfSpectrumSplit::MergePairs(const FftComplex* packed, const int32_t* offsets, double* z, double factor) const
{
    WidestEncoding<MergePairsBody, const double*, int32_t, const double*, const int32_t*, double*, double>(
        pairTwiddles_.data(), m_, &packed[0].re, offsets, z, factor);
}
