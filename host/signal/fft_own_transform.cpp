// Our own real transform, for builds without FFTW: a complex FFT of half the length and the
// half-spectrum split.
//
// The complex FFT works on a buffer of its own with real and imaginary parts apart (see
// fft_split_complex.h), so that every SSE2 operation does the work of two complex numbers; the
// first forward pass parts the samples into it as it reads them, the last inverse pass joins
// them as it writes, and the packed spectrum lies in the caller's buffer.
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

// Two neighbouring complex values at `at`, either from the parts or straight from the
// interleaved samples: the first forward pass parts the samples as it reads them and the last
// inverse pass joins them as it writes, so neither takes a pass over memory of its own.
struct Buffers {
    double* interleaved;
    double* re;
    double* im;
};

template <bool interleaved>
inline SplitComplex LoadPair(const Buffers& b, int32_t at)
{
    if (!interleaved)
        return LoadSplit(b.re + at, b.im + at);
    const __m128d first = _mm_loadu_pd(b.interleaved + 2 * at), second = _mm_loadu_pd(b.interleaved + 2 * at + 2);
    return {_mm_unpacklo_pd(first, second), _mm_unpackhi_pd(first, second)};
}

template <bool interleaved>
inline void StorePair(const Buffers& b, int32_t at, SplitComplex v)
{
    if (!interleaved) {
        StoreSplit(b.re + at, b.im + at, v);
        return;
    }
    _mm_storeu_pd(b.interleaved + 2 * at, _mm_unpacklo_pd(v.re, v.im));
    _mm_storeu_pd(b.interleaved + 2 * at + 2, _mm_unpackhi_pd(v.re, v.im));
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
        if (m_ < kShortest) {
            Part(data, re, im);
            PlainDft<false>(re, im);
        } else {
            ForwardComplex({data, re, im});
        }
        split_.Split(re, im, bitReversed_.data(), reinterpret_cast<FftComplex*>(data), factor);
    }

    void Inverse(double* data, double factor) override
    {
        double* re = work_.data();
        double* im = re + m_;
        split_.Merge(reinterpret_cast<const FftComplex*>(data), bitReversed_.data(), re, im, factor);
        if (m_ < kShortest) {
            PlainDft<true>(re, im);
            Join(re, im, data);
        } else {
            InverseComplex({data, re, im});
        }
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

    // The interleaved samples (x[2j] + i x[2j+1]) into parts, and back, for the plain DFT.
    void Part(const double* data, double* re, double* im) const
    {
        for (int32_t j = 0; j < m_; ++j) {
            re[j] = data[2 * j];
            im[j] = data[2 * j + 1];
        }
    }
    void Join(const double* re, const double* im, double* data) const
    {
        for (int32_t j = 0; j < m_; ++j) {
            data[2 * j] = re[j];
            data[2 * j + 1] = im[j];
        }
    }

    // The twiddles of neighbours j and j + 1 in a pass's table of 2 * count doubles per root.
    static void LoadTwiddles(const double* table, int32_t count, int32_t j, int32_t roots, SplitComplex* w)
    {
        for (int32_t r = 0; r < roots; ++r)
            w[r] = LoadSplit(table + 2 * r * count + j, table + (2 * r + 1) * count + j);
    }

    // `from` and `to` say whether the pass reads or writes the interleaved samples.
    template <bool inverse, bool from = false, bool to = false>
    void RadixFourPass(const Buffers& b, int32_t h, const double* table) const
    {
        for (int32_t block = 0, m = m_; block < m; block += 4 * h)
            for (int32_t j = 0; j < h; j += 2) {
                const int32_t at = block + j;
                SplitComplex w[3];
                LoadTwiddles(table, h, j, 3, w);
                SplitComplex y0 = LoadPair<from>(b, at), y1 = LoadPair<from>(b, at + h);
                SplitComplex y2 = LoadPair<from>(b, at + 2 * h), y3 = LoadPair<from>(b, at + 3 * h);
                if (inverse)
                    InverseButterfly<true>(y0, y1, y2, y3, w);
                else
                    ForwardButterfly<true>(y0, y1, y2, y3, w);
                StorePair<to>(b, at, y0);
                StorePair<to>(b, at + h, y1);
                StorePair<to>(b, at + 2 * h, y2);
                StorePair<to>(b, at + 3 * h, y3);
            }
    }

    // The pass over transforms of length 1, whose four points are neighbours: two butterflies
    // (eight points) are loaded and transposed so that each register holds one point of each.
    template <bool inverse>
    void UnitRadixFourPass(double* re, double* im) const
    {
        for (int32_t block = 0, m = m_; block < m; block += 8) {
            double* __restrict r = re + block;
            double* __restrict i = im + block;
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

    // Forward: one transform of length 2h into two of length h (h = m/2, a single block), the
    // first pass, reading the interleaved samples; inverse: the transpose, two into one, the last
    // pass, writing them.
    template <bool inverse>
    void RadixTwoPass(const Buffers& b, int32_t h, const double* table) const
    {
        for (int32_t j = 0; j < h; j += 2) {
            SplitComplex w;
            LoadTwiddles(table, h, j, 1, &w);
            if (inverse) {
                const SplitComplex x = LoadPair<false>(b, j);
                const SplitComplex y = Rotate<true>(LoadPair<false>(b, j + h), w);
                StorePair<true>(b, j, x + y);
                StorePair<true>(b, j + h, x - y);
            } else {
                const SplitComplex x = LoadPair<true>(b, j), y = LoadPair<true>(b, j + h);
                StorePair<false>(b, j, x + y);
                StorePair<false>(b, j + h, Rotate<false>(x - y, w));
            }
        }
    }

    // Unnormalised DFT of length m with e^(-...), natural order in (interleaved), bit-reversed
    // order out (in parts).
    void ForwardComplex(const Buffers& b) const
    {
        const int32_t passes = static_cast<int32_t>(passTwiddles_.size());
        const int32_t radixTwoH = 1 << (2 * passes);
        int32_t pass = passes - 1;
        if (2 * radixTwoH <= m_) {
            RadixTwoPass<false>(b, radixTwoH, twiddles_.data() + radixTwoTwiddles_);
        } else {
            RadixFourPass<false, true, false>(b, 1 << (2 * pass), twiddles_.data() + passTwiddles_[pass]);
            --pass;
        }
        for (; pass >= 1; --pass)
            RadixFourPass<false>(b, 1 << (2 * pass), twiddles_.data() + passTwiddles_[pass]);
        UnitRadixFourPass<false>(b.re, b.im);
    }

    // Unnormalised DFT of length m with e^(+...), bit-reversed order in (in parts), natural
    // order out (interleaved).
    void InverseComplex(const Buffers& b) const
    {
        const int32_t passes = static_cast<int32_t>(passTwiddles_.size());
        const int32_t radixTwoH = 1 << (2 * passes);
        const bool endsRadixTwo = 2 * radixTwoH <= m_;
        UnitRadixFourPass<true>(b.re, b.im);
        const int32_t last = endsRadixTwo ? passes : passes - 1;  // the radix-4 passes in parts
        for (int32_t pass = 1; pass < last; ++pass)
            RadixFourPass<true>(b, 1 << (2 * pass), twiddles_.data() + passTwiddles_[pass]);
        if (endsRadixTwo)
            RadixTwoPass<true>(b, radixTwoH, twiddles_.data() + radixTwoTwiddles_);
        else
            RadixFourPass<true, false, true>(b, 1 << (2 * last), twiddles_.data() + passTwiddles_[last]);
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
