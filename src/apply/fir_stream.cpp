#include "fir_stream.h"

#include "convolve_direct.h"
#include "fft_block.h"
#include "base/heap_block.h"
#include "design/kernel_quantize.h"

namespace {

constexpr int32_t kMaxChannels = 2;

// One channel of the direct form: the last tapCount inputs twice over (a sample is written at
// its slot and tapCount slots on), so that the window from the oldest to the newest is always
// one contiguous run.
struct DirectChannel {
    double* history;  // 2 x tapCount
    int32_t slot;
};

// One channel of the FFT blocks: the block being gathered (then filtered in place), its dry copy,
// the overhang of the block before, and the output of the last filtered block.
struct BlockChannel {
    double* block;   // n
    double* dry;     // tapCount
    double* tail;    // tapCount - 1, at least 1
    double* output;  // tapCount mixed values, handed out one per frame
};

double* Doubles(int32_t count)
{
    return static_cast<double*>(AllocHeapBlock(sizeof(double) * static_cast<size_t>(count > 0 ? count : 1)));
}

}  // namespace

struct FirStream {
    int32_t tapCount;
    int32_t channels;
    StreamPrecision precision;
    MixWeights weights;
    double* taps;  // the kernel's taps as doubles (direct form)
    bool blocks;   // FFT blocks rather than the direct form

    // The direct form.
    DirectChannel direct[kMaxChannels];

    // The FFT blocks.
    int32_t n;
    OdSigFft* fft;
    double* kernelSpectrum;
    BlockChannel block[kMaxChannels];
    int32_t gathered;   // frames of the block being gathered
    int32_t handedOut;  // frames of the last block's output handed out
};

namespace {

bool AllocateDirect(FirStream* s, const float* taps)
{
    s->taps = Doubles(s->tapCount);
    if (!s->taps)
        return false;
    for (int32_t k = 0; k < s->tapCount; ++k)
        s->taps[k] = taps[k];
    for (int32_t c = 0; c < s->channels; ++c)
        if (!(s->direct[c].history = Doubles(2 * s->tapCount)))
            return false;
    return true;
}

bool AllocateBlocks(FirStream* s, const float* taps)
{
    s->n = FftLengthForTaps(s->tapCount);
    s->kernelSpectrum = Doubles(s->n);
    if (!s->kernelSpectrum)
        return false;
    for (int32_t c = 0; c < s->channels; ++c) {
        BlockChannel& b = s->block[c];
        if (!(b.block = Doubles(s->n)) || !(b.dry = Doubles(s->tapCount)) || !(b.tail = Doubles(s->tapCount - 1)) ||
            !(b.output = Doubles(s->tapCount)))
            return false;
    }
    // Until the first block is filtered, the output is the silence of the zero-filled buffer.
    s->fft = PrepareKernelSpectrum(s->kernelSpectrum, taps, s->tapCount, s->n);
    return s->fft != nullptr;
}

// The direct form's sum, accumulated from the oldest sample to the newest as ConvolveDirect does.
double DirectFrame(const FirStream* s, DirectChannel& c, double x)
{
    const int32_t a = s->tapCount;
    c.history[c.slot] = x;
    c.history[c.slot + a] = x;
    const double* window = c.history + c.slot + 1;
    c.slot = c.slot + 1 == a ? 0 : c.slot + 1;
    double y = 0.0;
    for (int32_t m = 0; m < a; ++m)
        y += s->taps[a - 1 - m] * window[m];
    return y;
}

// A gathered block filtered, its overlap added and mixed as ConvolveFft writes it.
void FilterGatheredBlock(FirStream* s, BlockChannel& c)
{
    const int32_t a = s->tapCount;
    FilterFftBlock(s->fft, c.block, s->kernelSpectrum, s->n, a, a);
    const MixWeights w = s->weights;
    for (int32_t k = 0; k < a - 1; ++k) {
        const double wet = c.block[k] + c.tail[k];
        c.tail[k] = c.block[a + k];
        c.block[a + k] = 0.0;
        c.output[k] = w.dry * c.dry[k] + w.wet * wet;
    }
    c.output[a - 1] = w.dry * c.dry[a - 1] + w.wet * c.block[a - 1];
}

void RunDirect(FirStream* s, const float* const* in, float* const* out, int32_t frames)
{
    for (int32_t c = 0; c < s->channels; ++c) {
        for (int32_t i = 0; i < frames; ++i) {
            const double x = StreamInputSample(in[c][i], s->precision);
            out[c][i] = StreamOutputSample(DirectFrame(s, s->direct[c], x), s->precision);
        }
    }
}

void RunBlocks(FirStream* s, const float* const* in, float* const* out, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        for (int32_t c = 0; c < s->channels; ++c) {
            const double x = StreamInputSample(in[c][i], s->precision);
            s->block[c].block[s->gathered] = x;
            s->block[c].dry[s->gathered] = x;
        }
        if (++s->gathered == s->tapCount) {
            for (int32_t c = 0; c < s->channels; ++c)
                FilterGatheredBlock(s, s->block[c]);
            s->gathered = 0;
            s->handedOut = 0;
        }
        for (int32_t c = 0; c < s->channels; ++c)
            out[c][i] = StreamOutputSample(s->block[c].output[s->handedOut], s->precision);
        ++s->handedOut;
    }
}

}  // namespace

FirStream* CreateFirStream(const float* taps, int32_t tapCount, int32_t channels, StreamPrecision precision,
                           MixLevels levels)
{
    if (tapCount < 1 || channels < 1 || channels > kMaxChannels)
        return nullptr;
    FirStream* s = static_cast<FirStream*>(AllocHeapBlock(sizeof(FirStream)));
    if (!s)
        return nullptr;
    s->tapCount = tapCount;
    s->channels = channels;
    s->precision = precision;
    s->weights = {DbToLinear(levels.wetDb), DbToLinear(levels.dryDb)};
    s->blocks = tapCount > DIRECT_CONVOLUTION_MAX_TAPS;
    if (!(s->blocks ? AllocateBlocks(s, taps) : AllocateDirect(s, taps))) {
        DestroyFirStream(s);
        return nullptr;
    }
    return s;
}

void DestroyFirStream(FirStream* s)
{
    if (!s)
        return;
    for (int32_t c = 0; c < kMaxChannels; ++c) {
        FreeHeapBlock(s->direct[c].history);
        FreeHeapBlock(s->block[c].block);
        FreeHeapBlock(s->block[c].dry);
        FreeHeapBlock(s->block[c].tail);
        FreeHeapBlock(s->block[c].output);
    }
    if (s->fft)
        OdSig_UnprepareFFT(s->fft);
    FreeHeapBlock(s->kernelSpectrum);
    FreeHeapBlock(s->taps);
    FreeHeapBlock(s);
}

int32_t FirStreamDelay(const FirStream* s)
{
    return s->blocks ? s->tapCount - 1 : 0;
}

void RunFirStream(FirStream* s, const float* const* in, float* const* out, int32_t frames)
{
    if (frames <= 0)
        return;
    if (s->blocks)
        RunBlocks(s, in, out, frames);
    else
        RunDirect(s, in, out, frames);
}
