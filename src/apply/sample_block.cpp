#include "sample_block.h"

#include <string.h>

#if defined(__SSE2__) && defined(__SSE2_MATH__)
#include <emmintrin.h>
#define ODL_MIX_SSE2 1
#endif

#include "sample_access.h"
#include "saturate_sample.h"

namespace {

// Blocks pass through in runs of this many frames: a run the cache serves whole is converted or
// mixed straight between the cache and the blocks in one loop; any other goes sample by sample
// through the access rule.
constexpr int32_t kRunFrames = 256;

// Frames a block call may handle: at most `count`, and none past `end`.
int32_t FramesAvailable(int32_t cursor, int32_t end, int32_t count)
{
    if (count <= 0 || cursor >= end)
        return 0;
    const int64_t left = static_cast<int64_t>(end) - cursor;
    return left < count ? static_cast<int32_t>(left) : count;
}

// Converts one channel's cached samples of a run straight into its input and dry blocks.
void ConvertCachedRun(const uint8_t* bytes, int32_t stride, int32_t frames, double* in, double* dry)
{
    for (int32_t i = 0; i < frames; ++i, bytes += stride) {
        int16_t value;
        memcpy(&value, bytes, sizeof value);
        const double sample = value;
        in[i] = sample;
        dry[i] = sample;
    }
}

// Mixes, rounds, saturates and stores one channel's run into the cache in one pass.
void MixCachedRun(const double* wet, const double* dry, int32_t frames, double dryWeight, double wetWeight,
                  uint8_t* bytes, int32_t stride)
{
    int32_t i = 0;
#if defined(ODL_MIX_SSE2)
    // Two frames per step, SaturateSample's rule lane by lane: the same products and sum, half
    // away from zero as v + copysign(0.5, v), min and max taking the bound whenever std::min and
    // std::max would, then truncation. Only where scalar doubles are SSE2 too.
    const __m128d dw = _mm_set1_pd(dryWeight);
    const __m128d ww = _mm_set1_pd(wetWeight);
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d top = _mm_set1_pd(32767.0);
    const __m128d bottom = _mm_set1_pd(-32768.0);
    for (; i + 1 < frames; i += 2, bytes += 2 * stride) {
        const __m128d v = _mm_add_pd(_mm_mul_pd(dw, _mm_loadu_pd(dry + i)), _mm_mul_pd(ww, _mm_loadu_pd(wet + i)));
        const __m128d rounded = _mm_add_pd(v, _mm_or_pd(_mm_and_pd(v, sign), half));
        const __m128d clamped = _mm_max_pd(_mm_min_pd(rounded, top), bottom);
        const __m128i words = _mm_cvttpd_epi32(clamped);
        const int16_t first = static_cast<int16_t>(_mm_cvtsi128_si32(words));
        const int16_t second = static_cast<int16_t>(_mm_cvtsi128_si32(_mm_srli_si128(words, 4)));
        memcpy(bytes, &first, sizeof first);
        memcpy(bytes + stride, &second, sizeof second);
    }
#endif
    for (; i < frames; ++i, bytes += stride) {
        const int16_t value = static_cast<int16_t>(SaturateSample(dryWeight * dry[i] + wetWeight * wet[i]));
        memcpy(bytes, &value, sizeof value);
    }
}

void StoreRun(const int32_t* samples, int32_t frames, double* in, double* dry)
{
    for (int32_t i = 0; i < frames; ++i) {
        in[i] = samples[i];
        dry[i] = samples[i];
    }
}

void MixRun(const double* wet, const double* dry, int32_t frames, double dryWeight, double wetWeight,
            int32_t* samples)
{
    for (int32_t i = 0; i < frames; ++i)
        samples[i] = SaturateSample(dryWeight * dry[i] + wetWeight * wet[i]);
}

// The samples of a run of frames, of `channel` into `inA`/`dryA` and, when `inB` is given, of
// channel 1 into `inB`/`dryB`, by the access rule: straight from the cache when it serves the
// whole run, otherwise sample by sample in frame order, as the host would see a frame-by-frame
// loop.
void ReadRun(EditContext* ctx, int32_t frame, int32_t frames, int32_t channel, double* inA, double* dryA,
             double* inB, double* dryB)
{
    const uint8_t* bytesA = CachedFrameRun(ctx, frame, frames, channel);
    const uint8_t* bytesB = inB ? CachedFrameRun(ctx, frame, frames, 1) : nullptr;
    if (bytesA && (!inB || bytesB)) {
        const int32_t stride = SampleFrameStride(ctx);
        ConvertCachedRun(bytesA, stride, frames, inA, dryA);
        if (inB)
            ConvertCachedRun(bytesB, stride, frames, inB, dryB);
        return;
    }
    int32_t a[kRunFrames];
    int32_t b[kRunFrames];
    for (int32_t i = 0; i < frames; ++i) {
        a[i] = ReadSampleValue(ctx, frame + i, channel);
        if (inB)
            b[i] = ReadSampleValue(ctx, frame + i, 1);
    }
    StoreRun(a, frames, inA, dryA);
    if (inB)
        StoreRun(b, frames, inB, dryB);
}

// Mixes a run and writes it by the access rule: into the cache in one pass when it serves the
// whole run, otherwise sample by sample in frame order.
void WriteRun(EditContext* ctx, int32_t frame, int32_t frames, int32_t channel, const double* wetA,
              const double* dryA, const double* wetB, const double* dryB, double dryWeight, double wetWeight)
{
    uint8_t* bytesA = CachedFrameRun(ctx, frame, frames, channel);
    uint8_t* bytesB = wetB ? CachedFrameRun(ctx, frame, frames, 1) : nullptr;
    if (bytesA && (!wetB || bytesB)) {
        const int32_t stride = SampleFrameStride(ctx);
        MixCachedRun(wetA, dryA, frames, dryWeight, wetWeight, bytesA, stride);
        if (wetB)
            MixCachedRun(wetB, dryB, frames, dryWeight, wetWeight, bytesB, stride);
        ctx->cacheDirty = 1;
        return;
    }
    int32_t a[kRunFrames];
    int32_t b[kRunFrames];
    MixRun(wetA, dryA, frames, dryWeight, wetWeight, a);
    if (wetB)
        MixRun(wetB, dryB, frames, dryWeight, wetWeight, b);
    for (int32_t i = 0; i < frames; ++i) {
        WriteSampleValue(ctx, frame + i, channel, a[i]);
        if (wetB)
            WriteSampleValue(ctx, frame + i, 1, b[i]);
    }
}

}  // namespace

int32_t ReadSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, double* inA, double* inB, double* dryA,
                        double* dryB, int32_t count, int32_t channel)
{
    const int32_t frames = FramesAvailable(*cursor, end, count);
    const int32_t first = *cursor;
    for (int32_t done = 0; done < frames; done += kRunFrames) {
        const int32_t run = std::min(kRunFrames, frames - done);
        ReadRun(ctx, first + done, run, channel, inA + done, dryA + done, inB ? inB + done : nullptr,
                inB ? dryB + done : nullptr);
    }
    *cursor = first + frames;
    return frames;
}

int32_t WriteSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, const double* wetA, const double* wetB,
                         const double* dryA, const double* dryB, int32_t count, double dryWeight, double wetWeight,
                         int32_t channel)
{
    const int32_t frames = FramesAvailable(*cursor, end, count);
    const int32_t first = *cursor;
    for (int32_t done = 0; done < frames; done += kRunFrames) {
        const int32_t run = std::min(kRunFrames, frames - done);
        WriteRun(ctx, first + done, run, channel, wetA + done, dryA + done, wetB ? wetB + done : nullptr,
                 wetB ? dryB + done : nullptr, dryWeight, wetWeight);
    }
    *cursor = first + frames;
    return frames;
}
