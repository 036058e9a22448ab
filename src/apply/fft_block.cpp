// One block of the overlap-add convolution through the host's FFT: the kernel's spectrum, the
// spectrum product and the filtering of a block in place. The selection's convolver and the
// plug-ins' streaming convolver share these, so that both give the same values bit for bit.
#include "fft_block.h"

#if defined(__SSE2__) && defined(__SSE2_MATH__)
#include <immintrin.h>
#define ODL_SPECTRA_SSE2 1
#endif

#include "base/instruction_encoding.h"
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

#if defined(ODL_AVX_DISPATCH)
// Two complex bins per step from element j on, each as the SSE2 loop below computes one:
// (re*kr - im*ki, re*ki + im*kr), with x - y exactly x + (-y). The real and imaginary parts come
// doubled straight from memory (the imaginary ones from one element on), which costs the shuffle
// unit nothing; only the kernel's swap needs it. Reading one element past the pair ends the loop a
// step early. Returns where it stopped.
ODL_AVX_ENTRY int32_t MultiplyBinPairs(double* spectrum, const double* kernel, int32_t j, int32_t n)
{
    for (; j + 4 < n; j += 4) {
        const __m256d re = _mm256_movedup_pd(_mm256_loadu_pd(spectrum + j));      // re0 re0 re1 re1
        const __m256d im = _mm256_movedup_pd(_mm256_loadu_pd(spectrum + j + 1));  // im0 im0 im1 im1
        const __m256d k = _mm256_loadu_pd(kernel + j);
        const __m256d kSwapped = _mm256_permute_pd(k, 0x5);  // ki0 kr0 ki1 kr1
        _mm256_storeu_pd(spectrum + j, _mm256_addsub_pd(_mm256_mul_pd(re, k), _mm256_mul_pd(im, kSwapped)));
    }
    return j;
}
#endif

// The complex bins from element 2 on.
void MultiplyBins(double* spectrum, const double* kernel, int32_t n)
{
    int32_t j = 2;
#if defined(ODL_AVX_DISPATCH)
    if (HasAvx())
        j = MultiplyBinPairs(spectrum, kernel, j, n);
#endif
#if defined(ODL_SPECTRA_SSE2)
    // One bin per step: (re*kr, re*ki) + (-(im*ki), im*kr), the very products and sums of the
    // scalar loop in its order, since x - y is x + (-y) exactly. Only where scalar doubles are
    // SSE2 too, so that an x87 build keeps the scalar loop's own rounding.
    const __m128d negateLow = _mm_set_pd(0.0, -0.0);
    for (; j + 1 < n; j += 2) {
        const __m128d re = _mm_set1_pd(spectrum[j]);
        const __m128d im = _mm_set1_pd(spectrum[j + 1]);
        const __m128d k = _mm_loadu_pd(kernel + j);
        const __m128d kSwapped = _mm_shuffle_pd(k, k, 1);
        const __m128d cross = _mm_xor_pd(_mm_mul_pd(im, kSwapped), negateLow);
        _mm_storeu_pd(spectrum + j, _mm_add_pd(_mm_mul_pd(re, k), cross));
    }
#endif
    for (; j + 1 < n; j += 2) {
        const double re = spectrum[j];
        const double im = spectrum[j + 1];
        spectrum[j] = re * kernel[j] - im * kernel[j + 1];
        spectrum[j + 1] = re * kernel[j + 1] + im * kernel[j];
    }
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
