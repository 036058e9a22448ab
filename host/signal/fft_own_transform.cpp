// Our own real transform, for builds without FFTW.
//
// n real samples are read as m = n/2 complex values z[j] = x[2j] + i x[2j+1], which is exactly
// how the packed buffer lies in memory. One complex FFT of length m (radix 2, in place) and a
// pass that splits the even- and odd-sample spectra give the n/2 + 1 distinct bins, which land in
// the packed layout without any reordering. The inverse runs the same steps backwards.
#include <math.h>

#include <new>
#include <utility>
#include <vector>

#include "fft_transform.h"

namespace {

struct Complex {
    double re, im;
};

inline Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
inline Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
inline Complex operator*(Complex a, Complex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline Complex operator*(double s, Complex a) { return {s * a.re, s * a.im}; }
inline Complex Conj(Complex a) { return {a.re, -a.im}; }

constexpr double kPi = 3.14159265358979323846;

// e^(-2 pi i k / n), each computed on its own so that no error accumulates along a table.
Complex UnitRoot(int64_t k, int64_t n)
{
    const double angle = -2.0 * kPi * static_cast<double>(k) / static_cast<double>(n);
    return {cos(angle), sin(angle)};
}

class OwnRealTransform : public RealTransform {
public:
    explicit OwnRealTransform(int32_t n) : n_(n), m_(n / 2) {}

    bool Build()
    {
        try {
            BuildBitReversal();
            BuildStageTwiddles();
            BuildSplitTwiddles();
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void Forward(double* data, double factor) override
    {
        Complex* z = reinterpret_cast<Complex*>(data);
        ComplexTransform<false>(z);
        SplitSpectra(z, factor);
    }

    void Inverse(double* data, double factor) override
    {
        Complex* z = reinterpret_cast<Complex*>(data);
        MergeSpectra(z, factor);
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
    // for j < h; each stage's roots lie side by side, starting at element h - 1.
    void BuildStageTwiddles()
    {
        stageTwiddles_.resize(m_ > 1 ? m_ - 1 : 0);
        for (int32_t h = 1; h < m_; h *= 2)
            for (int32_t j = 0; j < h; ++j)
                stageTwiddles_[h - 1 + j] = UnitRoot(j, 2 * h);
    }

    // e^(-2 pi i k / n) for the split of the half-length spectrum, k = 0 to m/2.
    void BuildSplitTwiddles()
    {
        splitTwiddles_.resize(m_ / 2 + 1);
        for (int32_t k = 0; k <= m_ / 2; ++k)
            splitTwiddles_[k] = UnitRoot(k, n_);
    }

    // Unnormalised DFT of length m in place: e^(-...) forward, e^(+...) for the inverse.
    template <bool inverse>
    void ComplexTransform(Complex* z) const
    {
        for (const auto& s : swaps_)
            std::swap(z[s.first], z[s.second]);
        for (int32_t h = 1; h < m_; h *= 2) {
            const Complex* w = &stageTwiddles_[h - 1];
            for (int32_t block = 0; block < m_; block += 2 * h) {
                Complex* lo = z + block;
                Complex* hi = lo + h;
                for (int32_t j = 0; j < h; ++j) {
                    const Complex t = (inverse ? Conj(w[j]) : w[j]) * hi[j];
                    hi[j] = lo[j] - t;
                    lo[j] = lo[j] + t;
                }
            }
        }
    }

    // From Z, the transform of z, to the packed spectrum X of x, scaled by `factor`. With E and O
    // the spectra of the even and odd samples, E_k = (Z_k + conj Z_(m-k)) / 2,
    // O_k = (Z_k - conj Z_(m-k)) / 2i, X_k = E_k + W^k O_k and X_(m-k) = conj(E_k - W^k O_k),
    // W = e^(-2 pi i / n). Bins k and m - k are made together, so the pass works in place.
    void SplitSpectra(Complex* z, double factor) const
    {
        const Complex z0 = z[0];
        z[0] = {factor * (z0.re + z0.im), factor * (z0.re - z0.im)};  // DC, then the n/2 term
        const double half = 0.5 * factor;
        for (int32_t k = 1; k <= m_ / 2; ++k) {
            const Complex a = z[k];
            const Complex b = Conj(z[m_ - k]);
            const Complex even = a + b;
            const Complex diff = a - b;
            const Complex odd = {diff.im, -diff.re};  // diff / i
            const Complex rotated = splitTwiddles_[k] * odd;
            z[k] = half * (even + rotated);
            z[m_ - k] = half * Conj(even - rotated);
        }
    }

    // The inverse of SplitSpectra without its halving: Z'_k = E'_k + i O'_k with
    // E'_k = X_k + conj X_(m-k) and O'_k = (X_k - conj X_(m-k)) conj W^k. The transform of Z' is
    // then exactly the unnormalised inverse DFT of X, in the even/odd interleaving of x.
    void MergeSpectra(Complex* z, double factor) const
    {
        const double dc = z[0].re;
        const double nyquist = z[0].im;
        z[0] = {factor * (dc + nyquist), factor * (dc - nyquist)};
        for (int32_t k = 1; k <= m_ / 2; ++k) {
            const Complex a = z[k];
            const Complex b = Conj(z[m_ - k]);
            const Complex even = a + b;
            const Complex odd = (a - b) * Conj(splitTwiddles_[k]);
            const Complex iodd = {-odd.im, odd.re};
            z[k] = factor * (even + iodd);
            // Bin m - k: E'_(m-k) = conj E'_k and O'_(m-k) = conj O'_k.
            z[m_ - k] = factor * (Conj(even) + Complex{odd.im, odd.re});
        }
    }

    int32_t n_;
    int32_t m_;
    std::vector<std::pair<int32_t, int32_t>> swaps_;
    std::vector<Complex> stageTwiddles_;
    std::vector<Complex> splitTwiddles_;
};

}  // namespace

std::unique_ptr<RealTransform> MakeOwnRealTransform(int32_t n)
{
    std::unique_ptr<OwnRealTransform> transform(new (std::nothrow) OwnRealTransform(n));
    if (!transform || !transform->Build())
        return nullptr;
    return transform;
}
