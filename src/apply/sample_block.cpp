#include "sample_block.h"

#include <string.h>

#if defined(__SSE2__) && defined(__SSE2_MATH__)
#include <immintrin.h>
#define ODL_MIX_SSE2 1
#endif

#include "base/instruction_encoding.h"
#include "abi/sample_access.h"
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
inline __m128i MixedWords(__m128d wet, __m128d dry, __m128d wetWeight, __m128d dryWeight)
{
    return SaturatePair(_mm_add_pd(_mm_mul_pd(dryWeight, dry), _mm_mul_pd(wetWeight, wet)));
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
        StoreSamplePair(MixedWords(_mm_loadu_pd(wet + i), _mm_loadu_pd(dry + i), ww, dw), bytes, stride);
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
int32_t ConvertCachedFrames(const uint8_t* bytes, int32_t frames, BlockBuffers a, BlockBuffers b)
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
int32_t MixCachedFrames(BlockBuffers a, BlockBuffers b, int32_t frames, MixWeights weights, uint8_t* bytes)
{
    const __m128d wetWeight = _mm_set1_pd(weights.wet);
    const __m128d dryWeight = _mm_set1_pd(weights.dry);
    int32_t i = 0;
    for (; i + 1 < frames; i += 2, bytes += 8) {
        const __m128i left = MixedWords(_mm_loadu_pd(a.block + i), _mm_loadu_pd(a.dry + i), wetWeight, dryWeight);
        const __m128i right = MixedWords(_mm_loadu_pd(b.block + i), _mm_loadu_pd(b.dry + i), wetWeight, dryWeight);
        const __m128i interleaved = _mm_unpacklo_epi32(left, right);  // L0 R0 L1 R1
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packs_epi32(interleaved, interleaved));
    }
    return i;
}
#endif

// One channel's stretch of the overlap for a run: the tail entries of its frames and the
// overhang (the block's values tapCount frames on) that replaces them.
struct RunOverlap {
    double* tail;
    double* overhang;
};

// The overlap-add of block frames from .. to - 1 on its own, in place: each takes its tail entry,
// which takes the overhang, which is cleared.
void AddOverlap(double* block, const RunOverlap& overlap, int32_t from, int32_t to)
{
    for (int32_t k = from; k < to; ++k) {
        block[k] += overlap.tail[k];
        overlap.tail[k] = overlap.overhang[k];
        overlap.overhang[k] = 0.0;
    }
}

#if defined(ODL_MIX_SSE2)
// Two frames of one channel from k: the filtered values with the tail added, as AddOverlap makes
// them, the tail and overhang moved on as it moves them.
inline __m128d OverlappedPair(const double* block, const RunOverlap& overlap, int32_t k)
{
    const __m128d wet = _mm_add_pd(_mm_loadu_pd(block + k), _mm_loadu_pd(overlap.tail + k));
    _mm_storeu_pd(overlap.tail + k, _mm_loadu_pd(overlap.overhang + k));
    _mm_storeu_pd(overlap.overhang + k, _mm_setzero_pd());
    return wet;
}

// AddOverlap and MixCachedFrames in one pass over the first `frames` frames of a stereo run, two
// at a time. Returns where it stopped.
int32_t MixOverlappedPairs(BlockBuffers a, BlockBuffers b, RunOverlap overlapA, RunOverlap overlapB, int32_t frames,
                           MixWeights weights, uint8_t* bytes)
{
    const __m128d wetWeight = _mm_set1_pd(weights.wet);
    const __m128d dryWeight = _mm_set1_pd(weights.dry);
    int32_t k = 0;
    for (; k + 1 < frames; k += 2, bytes += 8) {
        const __m128i left =
            MixedWords(OverlappedPair(a.block, overlapA, k), _mm_loadu_pd(a.dry + k), wetWeight, dryWeight);
        const __m128i right =
            MixedWords(OverlappedPair(b.block, overlapB, k), _mm_loadu_pd(b.dry + k), wetWeight, dryWeight);
        const __m128i interleaved = _mm_unpacklo_epi32(left, right);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packs_epi32(interleaved, interleaved));
    }
    return k;
}
#endif

#if defined(ODL_AVX_DISPATCH)
// MixedWords on four lanes: the same operations in the same order.
__attribute__((target("avx"), always_inline)) inline __m128i MixedQuad(__m256d wet, __m256d dry, __m256d wetWeight,
                                                                       __m256d dryWeight)
{
    const __m256d v = _mm256_add_pd(_mm256_mul_pd(dryWeight, dry), _mm256_mul_pd(wetWeight, wet));
    const __m256d half = _mm256_or_pd(_mm256_and_pd(v, _mm256_set1_pd(-0.0)), _mm256_set1_pd(0.5));
    const __m256d rounded = _mm256_add_pd(v, half);
    const __m256d clamped = _mm256_max_pd(_mm256_min_pd(rounded, _mm256_set1_pd(32767.0)), _mm256_set1_pd(-32768.0));
    return _mm256_cvttpd_epi32(clamped);
}

// OverlappedPair on four frames.
__attribute__((target("avx"), always_inline)) inline __m256d OverlappedQuad(const double* block,
                                                                            const RunOverlap& overlap, int32_t k)
{
    const __m256d wet = _mm256_add_pd(_mm256_loadu_pd(block + k), _mm256_loadu_pd(overlap.tail + k));
    _mm256_storeu_pd(overlap.tail + k, _mm256_loadu_pd(overlap.overhang + k));
    _mm256_storeu_pd(overlap.overhang + k, _mm256_setzero_pd());
    return wet;
}

// MixOverlappedPairs four frames at a time, the eight rounded samples stored with one write.
ODL_AVX_ENTRY int32_t MixOverlappedQuads(BlockBuffers a, BlockBuffers b, RunOverlap overlapA, RunOverlap overlapB,
                                         int32_t frames, MixWeights weights, uint8_t* bytes)
{
    const __m256d wetWeight = _mm256_set1_pd(weights.wet);
    const __m256d dryWeight = _mm256_set1_pd(weights.dry);
    int32_t k = 0;
    for (; k + 3 < frames; k += 4, bytes += 16) {
        const __m128i left =
            MixedQuad(OverlappedQuad(a.block, overlapA, k), _mm256_loadu_pd(a.dry + k), wetWeight, dryWeight);
        const __m128i right =
            MixedQuad(OverlappedQuad(b.block, overlapB, k), _mm256_loadu_pd(b.dry + k), wetWeight, dryWeight);
        const __m128i low = _mm_unpacklo_epi32(left, right);   // L0 R0 L1 R1
        const __m128i high = _mm_unpackhi_epi32(left, right);  // L2 R2 L3 R3
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), _mm_packs_epi32(low, high));
    }
    return k;
}

// ConvertCachedFrames four frames at a time: eight samples read with one load, parted by channel
// with one byte shuffle and widened exactly.
ODL_AVX_ENTRY int32_t ConvertCachedQuads(const uint8_t* bytes, int32_t frames, BlockBuffers a, BlockBuffers b)
{
    const __m128i byChannel = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    int32_t i = 0;
    for (; i + 3 < frames; i += 4, bytes += 16) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));  // L0 R0 L1 R1 ...
        const __m128i parted = _mm_shuffle_epi8(words, byChannel);                       // L0 L1 L2 L3 R0 ...
        const __m256d left = _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(parted));
        const __m256d right = _mm256_cvtepi32_pd(_mm_srai_epi32(_mm_unpackhi_epi16(parted, parted), 16));
        _mm256_storeu_pd(a.block + i, left);
        _mm256_storeu_pd(a.dry + i, left);
        _mm256_storeu_pd(b.block + i, right);
        _mm256_storeu_pd(b.dry + i, right);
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
            int32_t done = 0;
#if defined(ODL_AVX_DISPATCH)
            if (HasAvx())
                done = ConvertCachedQuads(bytesA, frames, a, *b);
#endif
            done += ConvertCachedFrames(bytesA + done * stride, frames - done, Advanced(a, done), Advanced(*b, done));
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

// The overlap-add a run of a block takes: its first `frames` frames have a tail entry.
struct RunOverlaps {
    RunOverlap a, b;
    int32_t frames;
};

// Both channels of a cached stereo run with their overlap, mixed and stored in one pass; the
// frames the vector steps leave over take the overlap on their own. Returns the frames done.
int32_t MixOverlappedFrames(const BlockBuffers& a, const BlockBuffers& b, const RunOverlaps& overlap,
                            MixWeights weights, uint8_t* bytes)
{
    int32_t done = 0;
#if defined(ODL_MIX_SSE2)
#if defined(ODL_AVX_DISPATCH)
    if (HasAvx())
        done = MixOverlappedQuads(a, b, overlap.a, overlap.b, overlap.frames, weights, bytes);
#endif
    const RunOverlap restA{overlap.a.tail + done, overlap.a.overhang + done};
    const RunOverlap restB{overlap.b.tail + done, overlap.b.overhang + done};
    done += MixOverlappedPairs(Advanced(a, done), Advanced(b, done), restA, restB, overlap.frames - done, weights,
                               bytes + 4 * done);
#endif
    AddOverlap(a.block, overlap.a, done, overlap.frames);
    AddOverlap(b.block, overlap.b, done, overlap.frames);
    return done;
}

// Mixes a run and writes it by the access rule: into the cache in one pass when it serves the
// whole run, otherwise sample by sample in frame order. The run's overlap is added first, in the
// same pass where the cache takes a stereo run whole.
void WriteRun(EditContext* ctx, int32_t frame, int32_t frames, int32_t channel, const BlockBuffers& a,
              const BlockBuffers* b, MixWeights weights, const RunOverlaps& overlap)
{
    uint8_t* bytesA = CachedFrameRun(ctx, frame, frames, channel);
    uint8_t* bytesB = b ? CachedFrameRun(ctx, frame, frames, 1) : nullptr;
    const bool cached = bytesA && (!b || bytesB);
    if (cached && b && bytesB == bytesA + 2) {
        ctx->cacheDirty = 1;
        const int32_t stride = SampleFrameStride(ctx);
        int32_t done = overlap.frames > 0 ? MixOverlappedFrames(a, *b, overlap, weights, bytesA) : 0;
#if defined(ODL_MIX_SSE2)
        done += MixCachedFrames(Advanced(a, done), Advanced(*b, done), frames - done, weights, bytesA + done * stride);
#endif
        MixCachedRun(a.block + done, a.dry + done, frames - done, weights, bytesA + done * stride, stride);
        MixCachedRun(b->block + done, b->dry + done, frames - done, weights, bytesB + done * stride, stride);
        return;
    }
    AddOverlap(a.block, overlap.a, 0, overlap.frames);
    if (b)
        AddOverlap(b->block, overlap.b, 0, overlap.frames);
    if (cached) {
        const int32_t stride = SampleFrameStride(ctx);
        ctx->cacheDirty = 1;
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

// The overlap of the run that starts `done` frames into a channel's block.
RunOverlap OverlapOfRun(const OverlapBuffers& buffers, int32_t tapCount, int32_t done)
{
    return {buffers.tail + done, buffers.samples.block + tapCount + done};
}

// The block loop of both writers: runs of at most kRunFrames, the first `overlapped` frames of the
// block with their overlap.
int32_t WriteBlock(EditContext* ctx, int32_t* cursor, int32_t end, const OverlapBuffers& a, const OverlapBuffers* b,
                   int32_t count, int32_t tapCount, int32_t overlapped, MixWeights weights, int32_t channel)
{
    const int32_t frames = FramesAvailable(*cursor, end, count);
    const int32_t first = *cursor;
    for (int32_t done = 0; done < frames; done += kRunFrames) {
        const int32_t run = std::min(kRunFrames, frames - done);
        const BlockBuffers runB = b ? Advanced(b->samples, done) : BlockBuffers{};
        RunOverlaps overlap{};
        overlap.frames = std::max(0, std::min(run, overlapped - done));
        if (overlap.frames > 0) {
            overlap.a = OverlapOfRun(a, tapCount, done);
            if (b)
                overlap.b = OverlapOfRun(*b, tapCount, done);
        }
        WriteRun(ctx, first + done, run, channel, Advanced(a.samples, done), b ? &runB : nullptr, weights, overlap);
    }
    *cursor = first + frames;
    return frames;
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
    const OverlapBuffers plainA{*a, nullptr};
    const OverlapBuffers plainB{b ? *b : BlockBuffers{}, nullptr};
    return WriteBlock(ctx, cursor, end, plainA, b ? &plainB : nullptr, count, 0, 0, weights, channel);
}

int32_t WriteOverlappedBlock(EditContext* ctx, int32_t* cursor, int32_t end, const OverlapBuffers* a,
                             const OverlapBuffers* b, int32_t count, int32_t tapCount, MixWeights weights,
                             int32_t channel)
{
    return WriteBlock(ctx, cursor, end, *a, b, count, tapCount, tapCount - 1, weights, channel);
}
