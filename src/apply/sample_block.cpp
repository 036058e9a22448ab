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

#if defined(ODL_MIX_SSE2)
// SaturateSample's rule on two lanes of the mix: the same products and sum.
inline __m128i MixedWords(const double* wet, const double* dry, __m128d wetWeight, __m128d dryWeight)
{
    return SaturatePair(_mm_add_pd(_mm_mul_pd(dryWeight, _mm_loadu_pd(dry)), _mm_mul_pd(wetWeight, _mm_loadu_pd(wet))));
}
#endif

// Mixes, rounds, saturates and stores one channel's run into the cache in one pass.
void MixCachedRun(const double* wet, const double* dry, int32_t frames, MixWeights weights, uint8_t* bytes,
                  int32_t stride)
{
    const double dryWeight = weights.dry;
    const double wetWeight = weights.wet;
    int32_t i = 0;
#if defined(ODL_MIX_SSE2)
    // Two frames per step, SaturateSample's rule lane by lane. Only where scalar doubles are SSE2
    // too.
    const __m128d dw = _mm_set1_pd(dryWeight);
    const __m128d ww = _mm_set1_pd(wetWeight);
    for (; i + 1 < frames; i += 2, bytes += 2 * stride) {
        StoreSamplePair(MixedWords(wet + i, dry + i, ww, dw), bytes, stride);
    }
#endif
    for (; i < frames; ++i, bytes += stride) {
        const int16_t value = static_cast<int16_t>(SaturateSample(dryWeight * dry[i] + wetWeight * wet[i]));
        memcpy(bytes, &value, sizeof value);
    }
}

#if defined(ODL_MIX_SSE2)
// Both channels of a cached stereo run (`bytes` at channel 0 of the first frame) in one pass: two
// frames, four samples, per step, read with one load and converted exactly.
int32_t ConvertCachedFrames(const uint8_t* bytes, int32_t frames, const BlockBuffers& a, const BlockBuffers& b)
{
    int32_t i = 0;
    for (; i + 1 < frames; i += 2, bytes += 8) {
        const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
        const __m128i samples = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);   // L0 R0 L1 R1
        const __m128i byChannel = _mm_shuffle_epi32(samples, _MM_SHUFFLE(3, 1, 2, 0));  // L0 L1 R0 R1
        const __m128d left = _mm_cvtepi32_pd(byChannel);
        const __m128d right = _mm_cvtepi32_pd(_mm_srli_si128(byChannel, 8));
        _mm_storeu_pd(a.block + i, left);
        _mm_storeu_pd(a.dry + i, left);
        _mm_storeu_pd(b.block + i, right);
        _mm_storeu_pd(b.dry + i, right);
    }
    return i;
}

// Both channels of a cached stereo run mixed and stored in one pass: two frames per step, the
// four rounded samples interleaved and stored with one write. The values lie in 16 bits already,
// so packing them changes none.
int32_t MixCachedFrames(const BlockBuffers& a, const BlockBuffers& b, int32_t frames, MixWeights weights,
                        uint8_t* bytes)
{
    const __m128d wetWeight = _mm_set1_pd(weights.wet);
    const __m128d dryWeight = _mm_set1_pd(weights.dry);
    int32_t i = 0;
    for (; i + 1 < frames; i += 2, bytes += 8) {
        const __m128i left = MixedWords(a.block + i, a.dry + i, wetWeight, dryWeight);
        const __m128i right = MixedWords(b.block + i, b.dry + i, wetWeight, dryWeight);
        const __m128i interleaved = _mm_unpacklo_epi32(left, right);  // L0 R0 L1 R1
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packs_epi32(interleaved, interleaved));
    }
    return i;
}
#endif

void StoreRun(const int32_t* samples, int32_t frames, double* in, double* dry)
{
    for (int32_t i = 0; i < frames; ++i) {
        in[i] = samples[i];
        dry[i] = samples[i];
    }
}

void MixRun(const double* wet, const double* dry, int32_t frames, MixWeights weights, int32_t* samples)
{
    for (int32_t i = 0; i < frames; ++i)
        samples[i] = SaturateSample(weights.dry * dry[i] + weights.wet * wet[i]);
}

// The buffers of a run that starts `done` frames into the block.
BlockBuffers Advanced(const BlockBuffers& buffers, int32_t done)
{
    return {buffers.block + done, buffers.dry + done};
}

// The samples of a run of frames, of `channel` into `a` and, when `b` is given, of channel 1 into
// `b`, by the access rule: straight from the cache when it serves the whole run, otherwise sample
// by sample in frame order, as the host would see a frame-by-frame loop.
void ReadRun(EditContext* ctx, int32_t frame, int32_t frames, int32_t channel, const BlockBuffers& a,
             const BlockBuffers* b)
{
    const uint8_t* bytesA = CachedFrameRun(ctx, frame, frames, channel);
    const uint8_t* bytesB = b ? CachedFrameRun(ctx, frame, frames, 1) : nullptr;
    if (bytesA && (!b || bytesB)) {
        const int32_t stride = SampleFrameStride(ctx);
#if defined(ODL_MIX_SSE2)
        if (b && bytesB == bytesA + 2) {
            const int32_t done = ConvertCachedFrames(bytesA, frames, a, *b);
            bytesA += done * stride;
            bytesB += done * stride;
            ConvertCachedRun(bytesA, stride, frames - done, a.block + done, a.dry + done);
            ConvertCachedRun(bytesB, stride, frames - done, b->block + done, b->dry + done);
            return;
        }
#endif
        ConvertCachedRun(bytesA, stride, frames, a.block, a.dry);
        if (b)
            ConvertCachedRun(bytesB, stride, frames, b->block, b->dry);
        return;
    }
    int32_t samplesA[kRunFrames];
    int32_t samplesB[kRunFrames];
    for (int32_t i = 0; i < frames; ++i) {
        samplesA[i] = ReadSampleValue(ctx, frame + i, channel);
        if (b)
            samplesB[i] = ReadSampleValue(ctx, frame + i, 1);
    }
    StoreRun(samplesA, frames, a.block, a.dry);
    if (b)
        StoreRun(samplesB, frames, b->block, b->dry);
}

// Mixes a run and writes it by the access rule: into the cache in one pass when it serves the
// whole run, otherwise sample by sample in frame order.
void WriteRun(EditContext* ctx, int32_t frame, int32_t frames, int32_t channel, const BlockBuffers& a,
              const BlockBuffers* b, MixWeights weights)
{
    uint8_t* bytesA = CachedFrameRun(ctx, frame, frames, channel);
    uint8_t* bytesB = b ? CachedFrameRun(ctx, frame, frames, 1) : nullptr;
    if (bytesA && (!b || bytesB)) {
        const int32_t stride = SampleFrameStride(ctx);
        ctx->cacheDirty = 1;
#if defined(ODL_MIX_SSE2)
        if (b && bytesB == bytesA + 2) {
            const int32_t done = MixCachedFrames(a, *b, frames, weights, bytesA);
            MixCachedRun(a.block + done, a.dry + done, frames - done, weights, bytesA + done * stride, stride);
            MixCachedRun(b->block + done, b->dry + done, frames - done, weights, bytesB + done * stride, stride);
            return;
        }
#endif
        MixCachedRun(a.block, a.dry, frames, weights, bytesA, stride);
        if (b)
            MixCachedRun(b->block, b->dry, frames, weights, bytesB, stride);
        return;
    }
    int32_t samplesA[kRunFrames];
    int32_t samplesB[kRunFrames];
    MixRun(a.block, a.dry, frames, weights, samplesA);
    if (b)
        MixRun(b->block, b->dry, frames, weights, samplesB);
    for (int32_t i = 0; i < frames; ++i) {
        WriteSampleValue(ctx, frame + i, channel, samplesA[i]);
        if (b)
            WriteSampleValue(ctx, frame + i, 1, samplesB[i]);
    }
}

}  // namespace

int32_t ReadSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, const BlockBuffers* a, const BlockBuffers* b,
                        int32_t count, int32_t channel)
{
    const int32_t frames = FramesAvailable(*cursor, end, count);
    const int32_t first = *cursor;
    for (int32_t done = 0; done < frames; done += kRunFrames) {
        const int32_t run = std::min(kRunFrames, frames - done);
        const BlockBuffers runB = b ? Advanced(*b, done) : BlockBuffers{};
        ReadRun(ctx, first + done, run, channel, Advanced(*a, done), b ? &runB : nullptr);
    }
    *cursor = first + frames;
    return frames;
}

int32_t WriteSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, const BlockBuffers* a, const BlockBuffers* b,
                         int32_t count, MixWeights weights, int32_t channel)
{
    const int32_t frames = FramesAvailable(*cursor, end, count);
    const int32_t first = *cursor;
    for (int32_t done = 0; done < frames; done += kRunFrames) {
        const int32_t run = std::min(kRunFrames, frames - done);
        const BlockBuffers runB = b ? Advanced(*b, done) : BlockBuffers{};
        WriteRun(ctx, first + done, run, channel, Advanced(*a, done), b ? &runB : nullptr, weights);
    }
    *cursor = first + frames;
    return frames;
}
