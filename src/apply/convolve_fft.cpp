#include "convolve_fft.h"

#include "fft_block.h"
#include "design/kernel_quantize.h"
#include "base/heap_block.h"
#include "abi/host_kernel.h"
#include "abi/host_signal_fft.h"
#include "abi/host_user.h"
#include "glue/plugin_progress.h"
#include "processed_channels.h"
#include "sample_block.h"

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
        FilterFftBlock(fft, storage->a.samples.block, storage->kernelSpectrum, n, frames, tapCount);
        if (b)
            FilterFftBlock(fft, b->samples.block, storage->kernelSpectrum, n, frames, tapCount);
        WriteOverlappedBlock(ctx, &writeCursor, end, &storage->a, b, frames, tapCount, weights, channels.first);
    } while (frames == tapCount && frames > 0);
    return 0;
}

}  // namespace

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
