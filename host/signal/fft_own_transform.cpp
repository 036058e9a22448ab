// Our own real transform, for builds without FFTW: a complex FFT of half the length and the
// half-spectrum split.
//
// The complex FFT works on a buffer of its own with real and imaginary parts apart, so that
// every vector operation does the work of two complex numbers (SSE2) or four (AVX, natively,
// where the processor has it); its passes are in fft_own_passes.h. The first forward pass parts
// the samples into that buffer as it reads them, the last inverse pass joins them as it writes,
// and the packed spectrum lies in the caller's buffer. The complex spectrum is in bit-reversed
// order: the split reads it through the bit-reversal table and the merge writes it back the same
// way (see fft_half_spectrum.h). Lengths too short for the passes take a plain DFT.
//
// ODLSIG_FFT_LANES=sse2 holds a handle prepared natively to the SSE2 passes, for comparing the
// two: they compute the same operations and give the same values bit for bit.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <new>
#include <vector>

#include "fft_half_spectrum.h"
#include "fft_own_plan.h"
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
            work_.resize(2 * static_cast<size_t>(m_));
        } catch (const std::bad_alloc&) {
            return false;
        }
        passes_ = &ChoosePasses(m_);
        plan_ = {m_, static_cast<int32_t>(passTwiddles_.size()), twiddles_.data(), passTwiddles_.data(),
                 radixTwoTwiddles_};
        return split_.Build(n);
    }

    void Forward(double* data, double factor) override
    {
        double* re = work_.data();
        double* im = re + m_;
        if (m_ < passes_->shortest) {
            Part(data, re, im);
            PlainDft<false>(re, im);
        } else {
            passes_->forward(plan_, {data, re, im});
        }
        split_.Split(re, im, bitReversed_.data(), reinterpret_cast<FftComplex*>(data), factor);
    }

    void Inverse(double* data, double factor) override
    {
        double* re = work_.data();
        double* im = re + m_;
        split_.Merge(reinterpret_cast<const FftComplex*>(data), bitReversed_.data(), re, im, factor);
        if (m_ < passes_->shortest) {
            PlainDft<true>(re, im);
            Join(re, im, data);
        } else {
            passes_->inverse(plan_, {data, re, im});
        }
    }

private:
    // The plain DFT's longest length: the SSE2 passes take any m from 8 on.
    static const int32_t kShortest = 8;

    // The AVX passes where the processor has them and m fills their registers, else SSE2.
    static const OwnFftPasses& ChoosePasses(int32_t m)
    {
        const OwnFftPasses* avx = AvxOwnFftPasses();
        const char* lanes = getenv("ODLSIG_FFT_LANES");
        const bool sse2Asked = lanes && strcmp(lanes, "sse2") == 0;
        if (avx && !sse2Asked && m >= avx->shortest && ProcessorHasAvx())
            return *avx;
        return Sse2OwnFftPasses();
    }

    static bool ProcessorHasAvx()
    {
#if defined(ODL_OWN_FFT_AVX)
        return __builtin_cpu_supports("avx");
#else
        return false;
#endif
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
    const OwnFftPasses* passes_ = nullptr;
    OwnFftPlan plan_ = {};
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
