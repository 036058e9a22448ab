// One block of the overlap-add convolution through the host's FFT: the kernel's spectrum, the
// spectrum product and the filtering of a block in place. The selection's convolver and the
// plug-ins' streaming convolver share these, so that both give the same values bit for bit.
#include "fft_block.h"

#include "base/simd_lanes.h"
#include "zero_doubles.h"

int32_t FftLengthForTaps(int32_t tapCount)
{
    // Beyond 2^30 no transform of ours exists anyway; the length stops there rather than wrap.
    const int64_t least = 2 * static_cast<int64_t>(tapCount) - 1;
    int32_t n = 2;
    while (n < least && n < (1 << 30))
        n *= 2;
    return n;
}

namespace {

// The complex bins from element 2 on, kWidth / 2 bins per step: (re*kr - im*ki, re*ki + im*kr),
// the very products and sums of the scalar loop in its order, since x - y is x + (-y) exactly.
// The bins a register does not fill take the scalar loop.
template <typename Lanes>
void MultiplyBinsIn(double* spectrum, const double* kernel, int32_t n)
{
    using L = Lanes;
    int32_t j = 2;
    for (; j + L::kWidth <= n; j += L::kWidth) {
        const typename L::V bins = L::Load(spectrum + j);
        const typename L::V k = L::Load(kernel + j);
        const typename L::V straight = L::Mul(L::DuplicateFirsts(bins), k);
        const typename L::V crossed = L::Mul(L::DuplicateSeconds(bins), L::SwapPairs(k));
        L::Store(spectrum + j, L::SubAddPairs(straight, crossed));
    }
    for (; j + 1 < n; j += 2) {
        const double re = spectrum[j];
        const double im = spectrum[j + 1];
        spectrum[j] = re * kernel[j] - im * kernel[j + 1];
        spectrum[j + 1] = re * kernel[j + 1] + im * kernel[j];
    }
}

void MultiplyBins(double* spectrum, const double* kernel, int32_t n)
{
    ByEncoding<MultiplyBinsIn<Sse2Lanes>, MultiplyBinsIn<AvxLanes>, double*, const double*, int32_t>(spectrum, kernel,
                                                                                                     n);
}

}  // namespace

int32_t ODLAPI MultiplySpectra(int32_t, double* spectrum, int32_t n, void* user)
{
    const double* kernel = static_cast<const double*>(user);
    spectrum[0] *= kernel[0];
    spectrum[1] *= kernel[1];
    MultiplyBins(spectrum, kernel, n);
    return 1;
}

// Filters one block of `frames` frames in place. Of its zero padding, the stretch from tapCount
// to 2 x tapCount - 2 is left zero by the write of the block before (WriteOverlappedBlock clears
// the overhang it moves into the tail) or by the allocation; the rest is cleared here.
void FilterFftBlock(OdSigFft* fft, double* block, double* kernelSpectrum, int32_t n, int32_t frames, int32_t tapCount)
{
    const int32_t overhangEnd = 2 * tapCount - 1;
    ZeroDoubles(block + frames, tapCount - frames);
    ZeroDoubles(block + overhangEnd, n - overhangEnd);
    OdSig_FFTProcess(fft, block, n, 1.0, 1.0, MultiplySpectra, kernelSpectrum);
}

// The kernel's spectrum, from n x taps so that it carries the 1/n of the block's forward transform.
OdSigFft* PrepareKernelSpectrum(double* kernelSpectrum, const float* taps, int32_t tapCount, int32_t n)
{
    for (int32_t k = 0; k < tapCount; ++k)
        kernelSpectrum[k] = static_cast<double>(n) * taps[k];
    OdSigFft* fft = OdSig_PrepareFFT(0, n, 0);
    OdSig_FFT(fft, kernelSpectrum, n, 1.0);
    return fft;
}
