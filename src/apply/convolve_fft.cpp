#include "convolve_fft.h"

#if defined(__SSE2__) && defined(__SSE2_MATH__)
#include <immintrin.h>
#define ODL_SPECTRA_SSE2 1
#endif

#include "design/kernel_quantize.h"
#include "base/heap_block.h"
#include "abi/host_kernel.h"
#include "abi/host_signal_fft.h"
#include "abi/host_user.h"
#include "base/instruction_encoding.h"
#include "glue/plugin_progress.h"
#include "processed_channels.h"
#include "sample_block.h"
#include "zero_doubles.h"

namespace {

// After the first block, reports come once at least this many more frames have been read.
constexpr int32_t kFramesPerReport = 4000;

// Every working block of one call, released on every path.
struct FftStorage {
    double* kernelSpectrum = nullptr;
    OverlapBuffers a = {}, b = {};

    // In the order K, T_A, X_A, D_A, then T_B, X_B, D_B for two channels; false at the first
    // refusal.
    bool Allocate(int32_t n, int32_t tapCount, bool both)
    {
        if (2 * static_cast<int64_t>(tapCount) - 1 > n)
            return false;  // a kernel too long for any transform counts as memory refused
        const size_t transformBytes = sizeof(double) * static_cast<size_t>(n);
        const size_t tailBytes = sizeof(double) * static_cast<size_t>(tapCount > 2 ? tapCount - 1 : 1);
        kernelSpectrum = Doubles(transformBytes);
        return kernelSpectrum && AllocateChannel(&a, transformBytes, tailBytes) &&
               (!both || AllocateChannel(&b, transformBytes, tailBytes));
    }

    ~FftStorage()
    {
        FreeChannel(&b);
        FreeChannel(&a);
        FreeHeapBlock(kernelSpectrum);
    }

private:
    static double* Doubles(size_t bytes) { return static_cast<double*>(AllocHeapBlock(bytes)); }

    static bool AllocateChannel(OverlapBuffers* c, size_t transformBytes, size_t tailBytes)
    {
        return (c->tail = Doubles(tailBytes)) && (c->samples.block = Doubles(transformBytes)) &&
               (c->samples.dry = Doubles(transformBytes));
    }

    static void FreeChannel(OverlapBuffers* c)
    {
        FreeHeapBlock(c->samples.dry);
        FreeHeapBlock(c->samples.block);
        FreeHeapBlock(c->tail);
    }
};

// Filters one block of `frames` frames in place. Of its zero padding, the stretch from tapCount
// to 2 x tapCount - 2 is left zero by the write of the block before (WriteOverlappedBlock clears
// the overhang it moves into the tail) or by the allocation; the rest is cleared here.
void FilterBlock(OdSigFft* fft, double* block, double* kernelSpectrum, int32_t n, int32_t frames, int32_t tapCount)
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

// The block loop: 0 when the selection is exhausted, 1 when the user cancelled at a report.
int32_t FilterSelection(EditContext* ctx, OdSigFft* fft, FftStorage* storage, ProcessedChannels channels, int32_t n,
                        int32_t tapCount, int32_t start, int32_t length, MixWeights weights)
{
    const int32_t end = start + length;
    int32_t readCursor = start;
    int32_t writeCursor = start;
    int32_t threshold = 0;
    int32_t total = 0;
    OverlapBuffers* b = channels.both ? &storage->b : nullptr;
    int32_t frames;
    do {
        frames = ReadSampleBlock(ctx, &readCursor, end, &storage->a.samples, b ? &b->samples : nullptr, tapCount,
                                 channels.first);
        total += frames;
        if (total > threshold) {
            if (ProgressUpdateEx(&gProgressRecord, 0, total, 1) == 0)
                return 1;
            threshold = total + kFramesPerReport;
        }
        FilterBlock(fft, storage->a.samples.block, storage->kernelSpectrum, n, frames, tapCount);
        if (b)
            FilterBlock(fft, b->samples.block, storage->kernelSpectrum, n, frames, tapCount);
        WriteOverlappedBlock(ctx, &writeCursor, end, &storage->a, b, frames, tapCount, weights, channels.first);
    } while (frames == tapCount && frames > 0);
    return 0;
}

}  // namespace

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

int32_t ConvolveFft(EditContext* ctx, MixLevels levels, const float* taps, int32_t tapCount, int32_t start,
                    int32_t length, const char* title)
{
    const MixWeights weights{DbToLinear(levels.wetDb), DbToLinear(levels.dryDb)};
    const ProcessedChannels channels = ChannelsToProcess(ctx);
    ProgressInitEx(0, &gProgressRecord, title, length);

    const int32_t n = FftLengthForTaps(tapCount);
    int32_t result;
    OdSigFft* fft = nullptr;
    {
        FftStorage storage;
        if (!storage.Allocate(n, tapCount, channels.both)) {
            ShowLowMemory(0, 0);
            result = -1;
        } else {
            fft = PrepareKernelSpectrum(storage.kernelSpectrum, taps, tapCount, n);
            result = FilterSelection(ctx, fft, &storage, channels, n, tapCount, start, length, weights);
            if (result == 0)
                GetSampleValue16(ctx, 0, 0, 1);  // the end-of-run call the host expects
        }
    }
    if (fft)
        OdSig_UnprepareFFT(fft);
    ProgressEnd(&gProgressRecord);
    return result;
}
