#include "sample_block.h"

#include <string.h>

#include "base/simd_lanes.h"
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

// SaturateSample's rule on a register's lanes of the mix: the same products and sum.
template <typename Lanes>
inline __m128i MixedWords(typename Lanes::V wet, typename Lanes::V dry, typename Lanes::V wetWeight,
                          typename Lanes::V dryWeight)
{
    return SaturateLanes<Lanes>(Lanes::Add(Lanes::Mul(dryWeight, dry), Lanes::Mul(wetWeight, wet)));
}

// Mixes, rounds, saturates and stores one channel's run into the cache in one pass.
void MixCachedRun(const double* wet, const double* dry, int32_t frames, MixWeights weights, uint8_t* bytes,
                  int32_t stride)
{
    const double dryWeight = weights.dry;
    const double wetWeight = weights.wet;
    int32_t i = 0;
    // Two frames per step, SaturateSample's rule lane by lane.
    const __m128d dw = _mm_set1_pd(dryWeight);
    const __m128d ww = _mm_set1_pd(wetWeight);
    for (; i + 1 < frames; i += 2, bytes += 2 * stride)
        StoreSamplePair(MixedWords<Sse2Lanes>(_mm_loadu_pd(wet + i), _mm_loadu_pd(dry + i), ww, dw), bytes, stride);
    for (; i < frames; ++i, bytes += stride) {
        const int16_t value = static_cast<int16_t>(SaturateSample(dryWeight * dry[i] + wetWeight * wet[i]));
        memcpy(bytes, &value, sizeof value);
    }
}

// Both channels of a cached stereo run (`bytes` at channel 0 of the first frame) in one pass,
// kWidth frames per step, read with one load and converted exactly. Returns where it stopped.
template <typename Lanes>
int32_t ConvertCachedFrames(const uint8_t* bytes, int32_t frames, BlockBuffers a, BlockBuffers b)
{
    int32_t i = 0;
    for (; i + Lanes::kWidth <= frames; i += Lanes::kWidth, bytes += 4 * Lanes::kWidth) {
        typename Lanes::V left, right;
        Lanes::LoadStereo16(bytes, left, right);
        Lanes::Store(a.block + i, left);
        Lanes::Store(a.dry + i, left);
        Lanes::Store(b.block + i, right);
        Lanes::Store(b.dry + i, right);
    }
    return i;
}

// Both channels of a cached stereo run mixed and stored in one pass, kWidth frames per step,
// the rounded samples interleaved and stored with one write. The values lie in 16 bits already,
// so packing them changes none. Returns where it stopped.
template <typename Lanes>
int32_t MixCachedFrames(BlockBuffers a, BlockBuffers b, int32_t frames, MixWeights weights, uint8_t* bytes)
{
    using L = Lanes;
    const typename L::V wetWeight = L::Set1(weights.wet);
    const typename L::V dryWeight = L::Set1(weights.dry);
    int32_t i = 0;
    for (; i + L::kWidth <= frames; i += L::kWidth, bytes += 4 * L::kWidth) {
        const __m128i left = MixedWords<L>(L::Load(a.block + i), L::Load(a.dry + i), wetWeight, dryWeight);
        const __m128i right = MixedWords<L>(L::Load(b.block + i), L::Load(b.dry + i), wetWeight, dryWeight);
        L::StoreStereo16(bytes, left, right);
    }
    return i;
}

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

// kWidth frames of one channel from k: the filtered values with the tail added, as AddOverlap
// makes them, the tail and overhang moved on as it moves them.
template <typename Lanes>
inline typename Lanes::V OverlappedLanes(const double* block, const RunOverlap& overlap, int32_t k)
{
    const typename Lanes::V wet = Lanes::Add(Lanes::Load(block + k), Lanes::Load(overlap.tail + k));
    Lanes::Store(overlap.tail + k, Lanes::Load(overlap.overhang + k));
    Lanes::Store(overlap.overhang + k, Lanes::Zero());
    return wet;
}

// AddOverlap and MixCachedFrames in one pass over the first `frames` frames of a stereo run,
// kWidth at a time. Returns where it stopped.
template <typename Lanes>
int32_t MixOverlappedLanes(BlockBuffers a, BlockBuffers b, RunOverlap overlapA, RunOverlap overlapB, int32_t frames,
                           MixWeights weights, uint8_t* bytes)
{
    using L = Lanes;
    const typename L::V wetWeight = L::Set1(weights.wet);
    const typename L::V dryWeight = L::Set1(weights.dry);
    int32_t k = 0;
    for (; k + L::kWidth <= frames; k += L::kWidth, bytes += 4 * L::kWidth) {
        const __m128i left =
            MixedWords<L>(OverlappedLanes<L>(a.block, overlapA, k), L::Load(a.dry + k), wetWeight, dryWeight);
        const __m128i right =
            MixedWords<L>(OverlappedLanes<L>(b.block, overlapB, k), L::Load(b.dry + k), wetWeight, dryWeight);
        L::StoreStereo16(bytes, left, right);
    }
    return k;
}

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
        if (b && bytesB == bytesA + 2) {
            const int32_t done = ByEncoding<ConvertCachedFrames<Sse2Lanes>, ConvertCachedFrames<AvxLanes>,
                                            const uint8_t*, int32_t, BlockBuffers, BlockBuffers>(bytesA, frames, a, *b);
            bytesA += done * stride;
            bytesB += done * stride;
            ConvertCachedRun(bytesA, stride, frames - done, a.block + done, a.dry + done);
            ConvertCachedRun(bytesB, stride, frames - done, b->block + done, b->dry + done);
            return;
        }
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
    const int32_t done = ByEncoding<MixOverlappedLanes<Sse2Lanes>, MixOverlappedLanes<AvxLanes>, BlockBuffers,
                                    BlockBuffers, RunOverlap, RunOverlap, int32_t, MixWeights, uint8_t*>(
        a, b, overlap.a, overlap.b, overlap.frames, weights, bytes);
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
        done += ByEncoding<MixCachedFrames<Sse2Lanes>, MixCachedFrames<AvxLanes>, BlockBuffers, BlockBuffers, int32_t,
                           MixWeights, uint8_t*>(Advanced(a, done), Advanced(*b, done), frames - done, weights,
                                                 bytesA + done * stride);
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
