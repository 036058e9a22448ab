// Our own real transform, for builds without FFTW: a complex FFT of half the length in place,
// and the half-spectrum split.
//
// The complex FFT is a decimation in time after the bit-reversal permutation, two stages at a
// time: each radix-4 pass combines four transforms of length h into one of length 4h with three
// twiddle products per four points, where two radix-2 stages would take four, and the data passes
// through the cache half as often. A length that is an odd power of two ends with one radix-2
// pass. Complex numbers are handled one per SSE2 register.
#include <emmintrin.h>
#include <math.h>

#include <new>
#include <utility>
#include <vector>

#include "fft_half_spectrum.h"
#include "fft_transform.h"
#include "signal_math.h"

namespace {

inline __m128d Load(const FftComplex* z)
{
    return _mm_loadu_pd(&z->re);
}
inline void Store(FftComplex* z, __m128d v)
{
    _mm_storeu_pd(&z->re, v);
}

// w a for a twiddle w, conjugated for the inverse.
template <bool inverse>
inline __m128d Rotate(__m128d a, __m128d w)
{
    const __m128d re = _mm_unpacklo_pd(w, w);
    const __m128d im = _mm_unpackhi_pd(w, w);
    // (w.re a.re - w.im a.im, w.re a.im + w.im a.re); the conjugate flips the second term's sign.
    const __m128d sign = inverse ? _mm_set_pd(-0.0, 0.0) : _mm_set_pd(0.0, -0.0);
    const __m128d cross = _mm_xor_pd(_mm_mul_pd(im, _mm_shuffle_pd(a, a, 1)), sign);
    return _mm_add_pd(_mm_mul_pd(re, a), cross);
}

// -i a forward, +i a for the inverse (a quarter turn of the transform's own direction).
template <bool inverse>
inline __m128d QuarterTurn(__m128d a)
{
    const __m128d swapped = _mm_shuffle_pd(a, a, 1);  // (im, re)
    return _mm_xor_pd(swapped, inverse ? _mm_set_pd(0.0, -0.0) : _mm_set_pd(-0.0, 0.0));
}

class OwnRealTransform : public RealTransform {
public:
    bool Build(int32_t n)
    {
        m_ = n / 2;
        try {
            BuildBitReversal();
            BuildTwiddles();
        } catch (const std::bad_alloc&) {
            return false;
        }
        return split_.Build(n);
    }

    void Forward(double* data, double factor) override
    {
        FftComplex* z = reinterpret_cast<FftComplex*>(data);
        ComplexTransform<false>(z);
        split_.Split(z, factor);
    }

    void Inverse(double* data, double factor) override
    {
        FftComplex* z = reinterpret_cast<FftComplex*>(data);
        split_.Merge(z, factor);
        ComplexTransform<true>(z);
    }

private:
    void BuildBitReversal()
    {
        int32_t bits = 0;
        while ((1 << bits) < m_)
            ++bits;
        for (int32_t j = 0; j < m_; ++j) {
            int32_t r = 0;
            for (int32_t b = 0; b < bits; ++b)
                r |= ((j >> b) & 1) << (bits - 1 - b);
            if (j < r)
                swaps_.push_back({j, r});
        }
    }

    // Each pass's twiddles lie side by side in the order the pass reads them: for a radix-4 pass
    // over transforms of length h, W^j, W^2j and W^3j for j < h (W = e^(-2 pi i / 4h)); for the
    // closing radix-2 pass, e^(-i pi j / h). Each root is computed on its own, so that no error
    // accumulates along the table.
    void BuildTwiddles()
    {
        const auto root = [](int32_t k, int32_t length) {
            const double angle = -2.0 * kPi * k / length;
            return FftComplex{cos(angle), sin(angle)};
        };
        int32_t h = 1;
        for (; 4 * h <= m_; h *= 4)
            for (int32_t j = 0; j < h; ++j)
                for (int32_t power = 1; power <= 3; ++power)
                    twiddles_.push_back(root(power * j, 4 * h));
        if (2 * h <= m_)
            for (int32_t j = 0; j < h; ++j)
                twiddles_.push_back(root(j, 2 * h));
    }

    // Four transforms of length h (in the bit-reversed order: residues 0, 2, 1, 3) into one of
    // length 4h, for every block of 4h.
    template <bool inverse>
    void RadixFourPass(FftComplex* z, int32_t h, const FftComplex* w) const
    {
        for (int32_t block = 0; block < m_; block += 4 * h) {
            FftComplex* at = z + block;
            for (int32_t j = 0; j < h; ++j, ++at) {
                const FftComplex* roots = w + 3 * j;
                const __m128d a = Load(at);
                const __m128d b = Rotate<inverse>(Load(at + h), Load(roots + 1));
                const __m128d c = Rotate<inverse>(Load(at + 2 * h), Load(roots));
                const __m128d d = Rotate<inverse>(Load(at + 3 * h), Load(roots + 2));
                const __m128d t0 = _mm_add_pd(a, b);
                const __m128d t1 = _mm_sub_pd(a, b);
                const __m128d t2 = _mm_add_pd(c, d);
                const __m128d t3 = QuarterTurn<inverse>(_mm_sub_pd(c, d));
                Store(at, _mm_add_pd(t0, t2));
                Store(at + 2 * h, _mm_sub_pd(t0, t2));
                Store(at + h, _mm_add_pd(t1, t3));
                Store(at + 3 * h, _mm_sub_pd(t1, t3));
            }
        }
    }

    // The first radix-4 pass, over transforms of length 1: its twiddles are all 1.
    template <bool inverse>
    void FirstRadixFourPass(FftComplex* z) const
    {
        for (int32_t block = 0; block < m_; block += 4) {
            FftComplex* at = z + block;
            const __m128d a = Load(at), b = Load(at + 1), c = Load(at + 2), d = Load(at + 3);
            const __m128d t0 = _mm_add_pd(a, b);
            const __m128d t1 = _mm_sub_pd(a, b);
            const __m128d t2 = _mm_add_pd(c, d);
            const __m128d t3 = QuarterTurn<inverse>(_mm_sub_pd(c, d));
            Store(at, _mm_add_pd(t0, t2));
            Store(at + 2, _mm_sub_pd(t0, t2));
            Store(at + 1, _mm_add_pd(t1, t3));
            Store(at + 3, _mm_sub_pd(t1, t3));
        }
    }

    // Two transforms of length h into one of length 2h, for every block of 2h.
    template <bool inverse>
    void RadixTwoPass(FftComplex* z, int32_t h, const FftComplex* w) const
    {
        for (int32_t block = 0; block < m_; block += 2 * h)
            for (int32_t j = 0; j < h; ++j) {
                FftComplex* lo = z + block + j;
                const __m128d a = Load(lo);
                const __m128d b = Rotate<inverse>(Load(lo + h), Load(w + j));
                Store(lo, _mm_add_pd(a, b));
                Store(lo + h, _mm_sub_pd(a, b));
            }
    }

    // Unnormalised DFT of length m in place: e^(-...) forward, e^(+...) for the inverse.
    template <bool inverse>
    void ComplexTransform(FftComplex* z) const
    {
        for (const auto& s : swaps_)
            std::swap(z[s.first], z[s.second]);
        const FftComplex* w = twiddles_.data();
        int32_t h = 1;
        for (; 4 * h <= m_; h *= 4) {
            if (h == 1)
                FirstRadixFourPass<inverse>(z);
            else
                RadixFourPass<inverse>(z, h, w);
            w += 3 * h;
        }
        if (2 * h <= m_)
            RadixTwoPass<inverse>(z, h, w);
    }

    int32_t m_ = 0;
    std::vector<std::pair<int32_t, int32_t>> swaps_;
    std::vector<FftComplex> twiddles_;
    HalfSpectrumSplit split_;
};

}  // namespace

std::unique_ptr<RealTransform> MakeOwnRealTransform(int32_t n)
{
    std::unique_ptr<OwnRealTransform> transform(new (std::nothrow) OwnRealTransform);
    if (!transform || !transform->Build(n))
        return nullptr;
    return transform;
}
