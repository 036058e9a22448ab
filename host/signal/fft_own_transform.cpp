// Our own real transform, for builds without FFTW: a complex FFT of half the length and the
// half-spectrum split.
//
// The complex FFT works on a buffer of its own with real and imaginary parts apart (see
// fft_split_complex.h), so that every SSE2 operation does the work of two complex numbers; the
// samples are parted into it on the way in and joined again on the way out, and the packed
// spectrum lies in the caller's buffer.
//
// The forward complex FFT is a decimation in frequency: natural order in, the spectrum in
// bit-reversed order out. The inverse is a decimation in time, which takes its input in
// bit-reversed order and leaves natural order. Neither needs a reordering pass of its own: the
// split reads the scrambled spectrum through the bit-reversal table and the merge writes it back
// the same way (see fft_half_spectrum.h).
//
// Both go two stages at a time: a radix-4 pass takes three twiddle products per four points,
// where two radix-2 stages would take four, and passes over the data half as often. A length
// that is an odd power of two takes one radix-2 pass as well (first forward, last inverse).
// The forward passes are the inverse ones transposed in reverse order (the DFT matrix is
// symmetric), so both share one twiddle table. Lengths below 8 complex values, too short for
// two butterflies side by side, take a plain DFT.
#include <math.h>

#include <new>
#include <vector>

#include "fft_half_spectrum.h"
#include "fft_split_complex.h"
#include "fft_transform.h"
#include "signal_math.h"

namespace {

// One transform of length 4h into four of length h (outputs at offsets 0, h, 2h, 3h), with the
// twiddles W^2j, W^j, W^3j on outputs 1, 2 and 3: the transpose of the inverse butterfly below.
template <bool twiddled>
inline void ForwardButterfly(SplitComplex& y0, SplitComplex& y1, SplitComplex& y2, SplitComplex& y3,
                             const SplitComplex* w = nullptr)
{
    const SplitComplex s0 = y0 + y2, s1 = y0 - y2;
    const SplitComplex s2 = y1 + y3, s3 = QuarterTurn<false>(y1 - y3);
    y0 = s0 + s2;
    y1 = s0 - s2;
    y2 = s1 + s3;
    y3 = s1 - s3;
    if (twiddled) {
        y1 = Rotate<false>(y1, w[1]);
        y2 = Rotate<false>(y2, w[0]);
        y3 = Rotate<false>(y3, w[2]);
    }
}

// Four transforms of length h (in the bit-reversed order: residues 0, 2, 1, 3) into one of
// length 4h, the conjugate twiddles applied to inputs 1, 2 and 3 first.
template <bool twiddled>
inline void InverseButterfly(SplitComplex& y0, SplitComplex& y1, SplitComplex& y2, SplitComplex& y3,
                             const SplitComplex* w = nullptr)
{
    if (twiddled) {
        y1 = Rotate<true>(y1, w[1]);
        y2 = Rotate<true>(y2, w[0]);
        y3 = Rotate<true>(y3, w[2]);
    }
    const SplitComplex t0 = y0 + y1, t1 = y0 - y1;
    const SplitComplex t2 = y2 + y3, t3 = QuarterTurn<true>(y2 - y3);
    y0 = t0 + t2;
    y1 = t1 + t3;
    y2 = t0 - t2;
    y3 = t1 - t3;
}

class OwnRealTransform : public RealTransform {
public:
    bool Build(int32_t n)
    {
        m_ = n / 2;
        try {
            BuildBitReversal();
            BuildTwiddles();
            work_.resize(2 * static_cast<size_t>(m_));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return split_.Build(n);
    }

    void Forward(double* data, double factor) override
    {
        double* re = work_.data();
        double* im = re + m_;
        Part(data, re, im);
        if (m_ < kShortest)
            PlainDft<false>(re, im);
        else
            ForwardComplex(re, im);
        split_.Split(re, im, bitReversed_.data(), reinterpret_cast<FftComplex*>(data), factor);
    }

    void Inverse(double* data, double factor) override
    {
        double* re = work_.data();
        double* im = re + m_;
        split_.Merge(reinterpret_cast<const FftComplex*>(data), bitReversed_.data(), re, im, factor);
        if (m_ < kShortest)
            PlainDft<true>(re, im);
        else
            InverseComplex(re, im);
        Join(re, im, data);
    }

private:
    static const int32_t kShortest = 8;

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

    // For each radix-4 pass over transforms of length h >= 4, the real parts of W^j, then their
    // imaginary parts, then the same for W^2j and W^3j (j < h, W = e^(-2 pi i / 4h)); for the
    // radix-2 pass, the same for e^(-i pi j / h). Pairs of neighbouring j load as one register.
    // Each root is computed on its own, so that no error accumulates along the table.
    void BuildTwiddles()
    {
        const auto append = [this](int32_t h, int32_t power, int32_t length) {
            for (int32_t j = 0; j < h; ++j)
                twiddles_.push_back(cos(-2.0 * kPi * power * j / length));
            for (int32_t j = 0; j < h; ++j)
                twiddles_.push_back(sin(-2.0 * kPi * power * j / length));
        };
        int32_t h = 1;
        for (; 4 * h <= m_; h *= 4) {
            passTwiddles_.push_back(twiddles_.size());
            if (h > 1)
                for (int32_t power = 1; power <= 3; ++power)
                    append(h, power, 4 * h);
        }
        radixTwoTwiddles_ = twiddles_.size();
        if (2 * h <= m_)
            append(h, 1, 2 * h);
    }

    // The interleaved samples (x[2j] + i x[2j+1]) into parts, and back.
    void Part(const double* data, double* re, double* im) const
    {
        for (int32_t j = 0; j + 1 < m_; j += 2) {
            const __m128d a = _mm_loadu_pd(data + 2 * j), b = _mm_loadu_pd(data + 2 * j + 2);
            _mm_storeu_pd(re + j, _mm_unpacklo_pd(a, b));
            _mm_storeu_pd(im + j, _mm_unpackhi_pd(a, b));
        }
        if (m_ == 1) {
            re[0] = data[0];
            im[0] = data[1];
        }
    }
    void Join(const double* re, const double* im, double* data) const
    {
        for (int32_t j = 0; j + 1 < m_; j += 2) {
            const __m128d r = _mm_loadu_pd(re + j), i = _mm_loadu_pd(im + j);
            _mm_storeu_pd(data + 2 * j, _mm_unpacklo_pd(r, i));
            _mm_storeu_pd(data + 2 * j + 2, _mm_unpackhi_pd(r, i));
        }
        if (m_ == 1) {
            data[0] = re[0];
            data[1] = im[0];
        }
    }

    // The twiddles of neighbours j and j + 1 in a pass's table of 2 * count doubles per root.
    static void LoadTwiddles(const double* table, int32_t count, int32_t j, int32_t roots, SplitComplex* w)
    {
        for (int32_t r = 0; r < roots; ++r)
            w[r] = LoadSplit(table + 2 * r * count + j, table + (2 * r + 1) * count + j);
    }

    template <bool inverse>
    void RadixFourPass(double* re, double* im, int32_t h, const double* table) const
    {
        for (int32_t block = 0, m = m_; block < m; block += 4 * h)
            for (int32_t j = 0; j < h; j += 2) {
                double* r = re + block + j;
                double* i = im + block + j;
                SplitComplex w[3];
                LoadTwiddles(table, h, j, 3, w);
                SplitComplex y0 = LoadSplit(r, i), y1 = LoadSplit(r + h, i + h);
                SplitComplex y2 = LoadSplit(r + 2 * h, i + 2 * h), y3 = LoadSplit(r + 3 * h, i + 3 * h);
                if (inverse)
                    InverseButterfly<true>(y0, y1, y2, y3, w);
                else
                    ForwardButterfly<true>(y0, y1, y2, y3, w);
                StoreSplit(r, i, y0);
                StoreSplit(r + h, i + h, y1);
                StoreSplit(r + 2 * h, i + 2 * h, y2);
                StoreSplit(r + 3 * h, i + 3 * h, y3);
            }
    }

    // The pass over transforms of length 1, whose four points are neighbours: two butterflies
    // (eight points) are loaded and transposed so that each register holds one point of each.
    template <bool inverse>
    void UnitRadixFourPass(double* re, double* im) const
    {
        for (int32_t block = 0, m = m_; block < m; block += 8) {
            double* r = re + block;
            double* i = im + block;
            SplitComplex y0 = LoadSplit(r, i), y2 = LoadSplit(r + 2, i + 2);
            SplitComplex y1 = LoadSplit(r + 4, i + 4), y3 = LoadSplit(r + 6, i + 6);
            Transpose(y0, y1);  // y0 = points 0 and 4, y1 = points 1 and 5
            Transpose(y2, y3);  // y2 = points 2 and 6, y3 = points 3 and 7
            if (inverse)
                InverseButterfly<false>(y0, y1, y2, y3);
            else
                ForwardButterfly<false>(y0, y1, y2, y3);
            Transpose(y0, y1);
            Transpose(y2, y3);
            StoreSplit(r, i, y0);
            StoreSplit(r + 2, i + 2, y2);
            StoreSplit(r + 4, i + 4, y1);
            StoreSplit(r + 6, i + 6, y3);
        }
    }

    // Forward: one transform of length 2h into two of length h (h = m/2, a single block);
    // inverse: the transpose, two into one.
    template <bool inverse>
    void RadixTwoPass(double* re, double* im, int32_t h, const double* table) const
    {
        for (int32_t j = 0; j < h; j += 2) {
            SplitComplex w;
            LoadTwiddles(table, h, j, 1, &w);
            const SplitComplex a = LoadSplit(re + j, im + j);
            SplitComplex b = LoadSplit(re + j + h, im + j + h);
            if (inverse) {
                b = Rotate<true>(b, w);
                StoreSplit(re + j, im + j, a + b);
                StoreSplit(re + j + h, im + j + h, a - b);
            } else {
                StoreSplit(re + j, im + j, a + b);
                StoreSplit(re + j + h, im + j + h, Rotate<false>(a - b, w));
            }
        }
    }

    // Unnormalised DFT of length m with e^(-...), natural order in, bit-reversed order out.
    void ForwardComplex(double* re, double* im) const
    {
        const int32_t passes = static_cast<int32_t>(passTwiddles_.size());
        const int32_t radixTwoH = 1 << (2 * passes);
        if (2 * radixTwoH <= m_)
            RadixTwoPass<false>(re, im, radixTwoH, twiddles_.data() + radixTwoTwiddles_);
        for (int32_t pass = passes - 1; pass >= 1; --pass)
            RadixFourPass<false>(re, im, 1 << (2 * pass), twiddles_.data() + passTwiddles_[pass]);
        UnitRadixFourPass<false>(re, im);
    }

    // Unnormalised DFT of length m with e^(+...), bit-reversed order in, natural order out.
    void InverseComplex(double* re, double* im) const
    {
        const int32_t passes = static_cast<int32_t>(passTwiddles_.size());
        UnitRadixFourPass<true>(re, im);
        for (int32_t pass = 1; pass < passes; ++pass)
            RadixFourPass<true>(re, im, 1 << (2 * pass), twiddles_.data() + passTwiddles_[pass]);
        const int32_t radixTwoH = 1 << (2 * passes);
        if (2 * radixTwoH <= m_)
            RadixTwoPass<true>(re, im, radixTwoH, twiddles_.data() + radixTwoTwiddles_);
    }

    // The DFT of a short length by its definition, the spectrum in bit-reversed order like the
    // fast transform's: forward from natural order, the inverse back into it.
    template <bool inverse>
    void PlainDft(double* re, double* im) const
    {
        double outRe[kShortest], outIm[kShortest];
        for (int32_t k = 0; k < m_; ++k) {
            double sumRe = 0.0, sumIm = 0.0;
            for (int32_t j = 0; j < m_; ++j) {
                const int32_t from = inverse ? bitReversed_[j] : j;
                const double angle = (inverse ? 2.0 : -2.0) * kPi * ((j * k) % m_) / m_;
                const double c = cos(angle), s = sin(angle);
                sumRe += re[from] * c - im[from] * s;
                sumIm += re[from] * s + im[from] * c;
            }
            const int32_t to = inverse ? k : bitReversed_[k];
            outRe[to] = sumRe;
            outIm[to] = sumIm;
        }
        for (int32_t k = 0; k < m_; ++k) {
            re[k] = outRe[k];
            im[k] = outIm[k];
        }
    }

    int32_t m_ = 0;
    std::vector<int32_t> bitReversed_;
    std::vector<double> twiddles_;
    std::vector<size_t> passTwiddles_;  // where each radix-4 pass's twiddles start, h = 1 first
    size_t radixTwoTwiddles_ = 0;
    std::vector<double> work_;  // the real parts, then the imaginary parts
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
