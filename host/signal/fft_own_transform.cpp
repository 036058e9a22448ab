// Our own real transform, for builds without FFTW: a complex FFT of half the length and the
// half-spectrum split.
//
// The complex FFT works on a buffer of its own with real and imaginary parts apart, so that
// every vector operation does the work of two complex numbers (SSE2) or four (AVX, where the
// processor and system have it); its passes are in fft_own_passes.h. The first forward pass parts
// the samples into that buffer as it reads them, the last inverse pass joins them as it writes,
// and the packed spectrum lies in the caller's buffer. The complex spectrum lies in an order and
// layout of the passes' own (OwnSpectrumOffset): the split reads it through a table of where
// each bin is and the merge writes it back the same way (see fft_half_spectrum.h). Lengths too
// short for the passes take a plain DFT.
//
// The passes come in both encodings (base/instruction_encoding.h), and compute the same
// operations, giving the same values bit for bit; ODL_SIMD=sse2 holds every handle to the SSE2
// ones.
#include <math.h>
#include <string.h>

#include <new>
#include <vector>

#include "fft_half_spectrum.h"
#include "fft_own_plan.h"
#include "fft_transform.h"
#include "base/instruction_encoding.h"
#include "signal_math.h"

namespace {

class OwnRealTransform : public RealTransform {
public:
    bool Build(int32_t n)
    {
        m_ = n / 2;
        passes_ = &ChoosePasses(m_);
        const double* twiddles = nullptr;
        try {
            BuildSpectrumOffsets();
            BuildTwiddles();
            twiddles = AlignTwiddles();
            work_.resize(2 * static_cast<size_t>(m_) + kAlignDoubles);
        } catch (const std::bad_alloc&) {
            return false;
        }
        re_ = CacheLineAligned(work_.data());
        plan_ = {m_, static_cast<int32_t>(passTwiddles_.size()), twiddles, passTwiddles_.data(), radixTwoTwiddles_};
        return split_.Build(n);
    }

    void Forward(double* data, double factor) override
    {
        double* re = re_;
        if (IsShort())
            PlainDft<false>(data, re);
        else
            passes_->forward(plan_, {data, re, re + m_});
        split_.Split(re, spectrumOffsets_.data(), reinterpret_cast<FftComplex*>(data), factor);
    }

    void Inverse(double* data, double factor) override
    {
        double* re = re_;
        split_.Merge(reinterpret_cast<const FftComplex*>(data), spectrumOffsets_.data(), re, factor);
        if (IsShort())
            PlainDft<true>(re, data);
        else
            passes_->inverse(plan_, {data, re, re + m_});
    }

private:
    // The AVX passes where the active encoding is AVX (or wider) and m fills their registers,
    // else SSE2.
    static const OwnFftPasses& ChoosePasses(int32_t m)
    {
        const OwnFftPasses* avx = AvxOwnFftPasses();
        if (avx && m >= avx->shortest && ActiveEncoding() >= Encoding::Avx)
            return *avx;
        return Sse2OwnFftPasses();
    }

    bool IsShort() const { return m_ < passes_->shortest; }

    // The plain DFT keeps the spectrum interleaved in natural order, the passes as they lay it out.
    void BuildSpectrumOffsets()
    {
        spectrumOffsets_.resize(m_);
        for (int32_t k = 0; k < m_; ++k)
            spectrumOffsets_[k] = IsShort() ? 2 * k : OwnSpectrumOffset(k, m_, passes_->width);
    }

    // For each radix-4 pass over transforms of length h >= 4, the real parts of W^j, then their
    // imaginary parts, then the same for W^2j and W^3j (j < h, W = e^(-2 pi i / 4h)); for the
    // radix-2 pass, the same for e^(-i pi j / h). Neighbouring j load as one register.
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

    // The table moved to the first cache line boundary in its vector (CacheLineAligned).
    const double* AlignTwiddles()
    {
        twiddles_.reserve(twiddles_.size() + kAlignDoubles);
        const size_t pad = static_cast<size_t>(CacheLineAligned(twiddles_.data()) - twiddles_.data());
        twiddles_.insert(twiddles_.begin(), pad, 0.0);  // within the capacity: no reallocation
        return twiddles_.data() + pad;
    }

    // The DFT of a short length by its definition, from the interleaved values in `from` to
    // those in `to`, both in natural order.
    template <bool inverse>
    void PlainDft(const double* from, double* to) const
    {
        for (int32_t k = 0; k < m_; ++k) {
            double sumRe = 0.0, sumIm = 0.0;
            for (int32_t j = 0; j < m_; ++j) {
                const double angle = (inverse ? 2.0 : -2.0) * kPi * ((j * k) % m_) / m_;
                const double c = cos(angle), s = sin(angle);
                sumRe += from[2 * j] * c - from[2 * j + 1] * s;
                sumIm += from[2 * j] * s + from[2 * j + 1] * c;
            }
            to[2 * k] = sumRe;
            to[2 * k + 1] = sumIm;
        }
    }

    // The work buffer and the twiddles start on a cache line, so that no load or store of a
    // register splits one (the Windows build's allocator aligns to 8 bytes only).
    static constexpr size_t kAlignDoubles = 8;
    static double* CacheLineAligned(double* p)
    {
        const uintptr_t at = reinterpret_cast<uintptr_t>(p);
        return p + ((64 - at % 64) % 64) / sizeof(double);
    }

    int32_t m_ = 0;
    double* re_ = nullptr;  // in work_, CacheLineAligned
    const OwnFftPasses* passes_ = nullptr;
    OwnFftPlan plan_ = {};
    std::vector<int32_t> spectrumOffsets_;  // see OwnSpectrumOffset
    std::vector<double> twiddles_;
    std::vector<size_t> passTwiddles_;  // where each radix-4 pass's twiddles start, h = 1 first
    size_t radixTwoTwiddles_ = 0;
    std::vector<double> work_;  // the real parts, then the imaginary parts
    HalfSpectrumSplit split_;
};

}  // namespace

int32_t OwnSpectrumOffset(int32_t k, int32_t m, int32_t width)
{
    int32_t bits = 0;
    while ((1 << bits) < m)
        ++bits;
    int32_t p = 0;  // k's place in bit-reversed order
    for (int32_t b = 0; b < bits; ++b)
        p |= ((k >> b) & 1) << (bits - 1 - b);
    // Lane `lane` of the register of point `point` of the block from `block` on (StoreSpectrum).
    const int32_t block = p - p % (4 * width), lane = p % (4 * width) / 4, point = p % 4;
    return block + width * point + (lane >= 2 ? 2 : 0) + (lane % 2 ? m : 0);
}

std::unique_ptr<RealTransform> MakeOwnRealTransform(int32_t n)
{
    std::unique_ptr<OwnRealTransform> transform(new (std::nothrow) OwnRealTransform);
    if (!transform || !transform->Build(n))
        return nullptr;
    return transform;
}
