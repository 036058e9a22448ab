// Our own real transform, for builds without FFTW: a complex FFT of half the length and the
// half-spectrum split.
//
// The forward complex FFT is a decimation in frequency: natural order in, the spectrum in
// bit-reversed order out. The inverse is a decimation in time, which takes its input in
// bit-reversed order and leaves natural order. Neither needs a reordering pass of its own: the
// split reads the scrambled spectrum through the bit-reversal table and the merge writes it back
// the same way (see fft_half_spectrum.h), into a spectrum buffer of the transform's own.
//
// Both go two stages at a time: a radix-4 pass takes three twiddle products per four points,
// where two radix-2 stages would take four, and passes over the data half as often. A length
// that is an odd power of two takes one radix-2 pass as well (first forward, last inverse).
// The forward passes are the inverse ones transposed in reverse order (the DFT matrix is
// symmetric), so both share one twiddle table.
#include <math.h>
#include <string.h>

#include <new>
#include <vector>

#include "fft_half_spectrum.h"
#include "fft_sse2_complex.h"
#include "fft_transform.h"
#include "signal_math.h"

namespace {

class OwnRealTransform : public RealTransform {
public:
    bool Build(int32_t n)
    {
        m_ = n / 2;
        try {
            BuildBitReversal();
            BuildTwiddles();
            spectrum_.resize(m_);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return split_.Build(n);
    }

    void Forward(double* data, double factor) override
    {
        FftComplex* z = reinterpret_cast<FftComplex*>(data);
        ForwardIntoSpectrum(z, factor);
        memcpy(data, spectrum_.data(), sizeof(FftComplex) * m_);
    }

    void Inverse(double* data, double factor) override
    {
        memcpy(spectrum_.data(), data, sizeof(FftComplex) * m_);
        InverseFromSpectrum(reinterpret_cast<FftComplex*>(data), factor);
    }

    // The callback works on our spectrum buffer, so the forward and inverse need no copy.
    void Process(double* data, int32_t n, double forwardFactor, double inverseFactor, OdSigSpectrumCallback callback,
                 void* user) override
    {
        FftComplex* z = reinterpret_cast<FftComplex*>(data);
        ForwardIntoSpectrum(z, forwardFactor);
        if (callback && callback(0, reinterpret_cast<double*>(spectrum_.data()), n, user) == 0) {
            memcpy(data, spectrum_.data(), sizeof(FftComplex) * m_);
            return;
        }
        InverseFromSpectrum(z, inverseFactor);
    }

private:
    // z: samples in, left scrambled; the packed spectrum in spectrum_.
    void ForwardIntoSpectrum(FftComplex* z, double factor)
    {
        ForwardComplex(z);
        split_.Split(z, bitReversed_.data(), spectrum_.data(), factor);
    }

    // The packed spectrum in spectrum_, samples out in z.
    void InverseFromSpectrum(FftComplex* z, double factor)
    {
        split_.Merge(spectrum_.data(), bitReversed_.data(), z, factor);
        InverseComplex(z);
    }

    void BuildBitReversal()
    {
        int32_t bits = 0;
        while ((1 << bits) < m_)
            ++bits;
        bitReversed_.resize(m_);
        for (int32_t j = 0; j < m_; ++j) {
            int32_t r = 0;
            for (int32_t b = 0; b < bits; ++b)
                r |= ((j >> b) & 1) << (bits - 1 - b);
            bitReversed_[j] = r;
        }
    }

    // Each pass's twiddles lie side by side in the order the pass reads them: for a radix-4 pass
    // over transforms of length h, W^j, W^2j and W^3j for j < h (W = e^(-2 pi i / 4h)); for the
    // radix-2 pass, e^(-i pi j / h). Each root is computed on its own, so that no error
    // accumulates along the table.
    void BuildTwiddles()
    {
        const auto root = [](int32_t k, int32_t length) {
            const double angle = -2.0 * kPi * k / length;
            return MakeTwiddle(cos(angle), sin(angle));
        };
        int32_t h = 1;
        for (; 4 * h <= m_; h *= 4) {
            passTwiddles_.push_back(twiddles_.size());
            for (int32_t j = 0; j < h; ++j)
                for (int32_t power = 1; power <= 3; ++power)
                    twiddles_.push_back(root(power * j, 4 * h));
        }
        radixTwoTwiddles_ = twiddles_.size();
        if (2 * h <= m_)
            for (int32_t j = 0; j < h; ++j)
                twiddles_.push_back(root(j, 2 * h));
    }

    // Inverse: four transforms of length h (in the bit-reversed order: residues 0, 2, 1, 3) into
    // one of length 4h, for every block of 4h. With h = 1 every twiddle is 1.
    void InverseRadixFourPass(FftComplex* z, int32_t h, const FftTwiddle* w) const
    {
        for (int32_t block = 0, m = m_; block < m; block += 4 * h) {
            FftComplex* at = z + block;
            for (int32_t j = 0; j < h; ++j, ++at) {
                const FftTwiddle* roots = w + 3 * j;
                const __m128d a = Load(at);
                __m128d b = Load(at + h), c = Load(at + 2 * h), d = Load(at + 3 * h);
                if (h > 1) {
                    b = Rotate<true>(b, roots[1]);
                    c = Rotate<true>(c, roots[0]);
                    d = Rotate<true>(d, roots[2]);
                }
                const __m128d t0 = _mm_add_pd(a, b);
                const __m128d t1 = _mm_sub_pd(a, b);
                const __m128d t2 = _mm_add_pd(c, d);
                const __m128d t3 = QuarterTurn<true>(_mm_sub_pd(c, d));
                Store(at, _mm_add_pd(t0, t2));
                Store(at + 2 * h, _mm_sub_pd(t0, t2));
                Store(at + h, _mm_add_pd(t1, t3));
                Store(at + 3 * h, _mm_sub_pd(t1, t3));
            }
        }
    }

    // Forward: the inverse pass transposed (its twiddles applied to the outputs, its sums and
    // differences with rows and columns exchanged): one transform of length 4h into four of
    // length h, scrambled as above.
    void ForwardRadixFourPass(FftComplex* z, int32_t h, const FftTwiddle* w) const
    {
        for (int32_t block = 0, m = m_; block < m; block += 4 * h) {
            FftComplex* at = z + block;
            for (int32_t j = 0; j < h; ++j, ++at) {
                const FftTwiddle* roots = w + 3 * j;
                const __m128d y0 = Load(at), y1 = Load(at + h), y2 = Load(at + 2 * h), y3 = Load(at + 3 * h);
                const __m128d s0 = _mm_add_pd(y0, y2);
                const __m128d s1 = _mm_sub_pd(y0, y2);
                const __m128d s2 = _mm_add_pd(y1, y3);
                const __m128d s3 = QuarterTurn<false>(_mm_sub_pd(y1, y3));
                __m128d b = _mm_sub_pd(s0, s2), c = _mm_add_pd(s1, s3), d = _mm_sub_pd(s1, s3);
                if (h > 1) {
                    b = Rotate<false>(b, roots[1]);
                    c = Rotate<false>(c, roots[0]);
                    d = Rotate<false>(d, roots[2]);
                }
                Store(at, _mm_add_pd(s0, s2));
                Store(at + h, b);
                Store(at + 2 * h, c);
                Store(at + 3 * h, d);
            }
        }
    }

    // Inverse: two transforms of length h into one of length 2h (h = m/2, a single block).
    void InverseRadixTwoPass(FftComplex* z, int32_t h, const FftTwiddle* w) const
    {
        for (int32_t j = 0; j < h; ++j) {
            const __m128d a = Load(z + j);
            const __m128d b = Rotate<true>(Load(z + j + h), w[j]);
            Store(z + j, _mm_add_pd(a, b));
            Store(z + j + h, _mm_sub_pd(a, b));
        }
    }

    // Forward: the same transposed.
    void ForwardRadixTwoPass(FftComplex* z, int32_t h, const FftTwiddle* w) const
    {
        for (int32_t j = 0; j < h; ++j) {
            const __m128d a = Load(z + j);
            const __m128d b = Load(z + j + h);
            Store(z + j, _mm_add_pd(a, b));
            Store(z + j + h, Rotate<false>(_mm_sub_pd(a, b), w[j]));
        }
    }

    // The largest h of the radix-4 passes, 0 when there is none.
    int32_t LargestRadixFour() const
    {
        int32_t h = 0;
        for (int32_t next = 1; 4 * next <= m_; next *= 4)
            h = next;
        return h;
    }

    // Unnormalised DFT of length m with e^(-...), natural order in, bit-reversed order out.
    void ForwardComplex(FftComplex* z) const
    {
        const int32_t top = LargestRadixFour();
        const int32_t radixTwoH = top ? 4 * top : 1;
        if (2 * radixTwoH <= m_)
            ForwardRadixTwoPass(z, radixTwoH, twiddles_.data() + radixTwoTwiddles_);
        size_t pass = passTwiddles_.size();
        for (int32_t h = top; h >= 1; h /= 4)
            ForwardRadixFourPass(z, h, twiddles_.data() + passTwiddles_[--pass]);
    }

    // Unnormalised DFT of length m with e^(+...), bit-reversed order in, natural order out.
    void InverseComplex(FftComplex* z) const
    {
        int32_t h = 1;
        for (size_t pass = 0; pass < passTwiddles_.size(); ++pass, h *= 4)
            InverseRadixFourPass(z, h, twiddles_.data() + passTwiddles_[pass]);
        if (2 * h <= m_)
            InverseRadixTwoPass(z, h, twiddles_.data() + radixTwoTwiddles_);
    }

    int32_t m_ = 0;
    std::vector<int32_t> bitReversed_;
    std::vector<FftTwiddle> twiddles_;
    std::vector<size_t> passTwiddles_;  // where each radix-4 pass's twiddles start, h = 1 first
    size_t radixTwoTwiddles_ = 0;
    std::vector<FftComplex> spectrum_;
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
