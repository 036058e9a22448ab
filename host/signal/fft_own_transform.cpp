// Our own real transform, for builds without FFTW: a radix-2 complex FFT of half the length in
// place, and the half-spectrum split.
#include <math.h>

#include <new>
#include <utility>
#include <vector>

#include "fft_half_spectrum.h"
#include "fft_transform.h"
#include "signal_math.h"

namespace {

inline FftComplex Rotate(FftComplex w, FftComplex a)
{
    return {w.re * a.re - w.im * a.im, w.re * a.im + w.im * a.re};
}

class OwnRealTransform : public RealTransform {
public:
    bool Build(int32_t n)
    {
        m_ = n / 2;
        try {
            BuildBitReversal();
            BuildStageTwiddles();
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

    // The stage that merges transforms of length h into ones of length 2h needs e^(-i pi j/h)
    // for j < h; each stage's roots lie side by side, starting at element h - 1, and each is
    // computed on its own so that no error accumulates along the table.
    void BuildStageTwiddles()
    {
        stageTwiddles_.resize(m_ > 1 ? m_ - 1 : 0);
        for (int32_t h = 1; h < m_; h *= 2)
            for (int32_t j = 0; j < h; ++j) {
                const double angle = -kPi * j / h;
                stageTwiddles_[h - 1 + j] = {cos(angle), sin(angle)};
            }
    }

    // Unnormalised DFT of length m in place: e^(-...) forward, e^(+...) for the inverse.
    template <bool inverse>
    void ComplexTransform(FftComplex* z) const
    {
        for (const auto& s : swaps_)
            std::swap(z[s.first], z[s.second]);
        for (int32_t h = 1; h < m_; h *= 2) {
            const FftComplex* w = &stageTwiddles_[h - 1];
            for (int32_t block = 0; block < m_; block += 2 * h) {
                FftComplex* lo = z + block;
                FftComplex* hi = lo + h;
                for (int32_t j = 0; j < h; ++j) {
                    const FftComplex root = inverse ? FftComplex{w[j].re, -w[j].im} : w[j];
                    const FftComplex t = Rotate(root, hi[j]);
                    hi[j] = {lo[j].re - t.re, lo[j].im - t.im};
                    lo[j] = {lo[j].re + t.re, lo[j].im + t.im};
                }
            }
        }
    }

    int32_t m_ = 0;
    std::vector<std::pair<int32_t, int32_t>> swaps_;
    std::vector<FftComplex> stageTwiddles_;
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
