#include "sample_block.h"

#include <string.h>

#include "sample_access.h"
#include "saturate_sample.h"

namespace {

// Blocks pass through in runs of this many frames: the arithmetic of a run is one loop the
// compiler vectorises, and its samples then go one by one through the access rule.
constexpr int32_t kRunFrames = 256;

// Frames a block call may handle: at most `count`, and none past `end`.
int32_t FramesAvailable(int32_t cursor, int32_t end, int32_t count)
{
    if (count <= 0 || cursor >= end)
        return 0;
    const int64_t left = static_cast<int64_t>(end) - cursor;
    return left < count ? static_cast<int32_t>(left) : count;
}

// Copies one channel's cached samples of a run.
void CopyCachedRun(const uint8_t* bytes, int32_t stride, int32_t frames, int32_t* samples)
{
    for (int32_t i = 0; i < frames; ++i, bytes += stride) {
        int16_t value;
        memcpy(&value, bytes, sizeof value);
        samples[i] = value;
    }
}

void StoreCachedRun(uint8_t* bytes, int32_t stride, int32_t frames, const int32_t* samples)
{
    for (int32_t i = 0; i < frames; ++i, bytes += stride) {
        const int16_t value = static_cast<int16_t>(samples[i]);
        memcpy(bytes, &value, sizeof value);
    }
}

// The samples of a run of frames, of `channel` into `a` and, when `b` is given, of channel 1 into
// `b`, by the access rule: straight from the cache when it serves the whole run, otherwise sample
// by sample in frame order, as the host would see a frame-by-frame loop.
void ReadRun(EditContext* ctx, int32_t frame, int32_t frames, int32_t channel, int32_t* a, int32_t* b)
{
    const uint8_t* bytesA = CachedFrameRun(ctx, frame, frames, channel);
    const uint8_t* bytesB = b ? CachedFrameRun(ctx, frame, frames, 1) : nullptr;
    if (bytesA && (!b || bytesB)) {
        const int32_t stride = SampleFrameStride(ctx);
        CopyCachedRun(bytesA, stride, frames, a);
        if (b)
            CopyCachedRun(bytesB, stride, frames, b);
        return;
    }
    for (int32_t i = 0; i < frames; ++i) {
        a[i] = ReadSampleValue(ctx, frame + i, channel);
        if (b)
            b[i] = ReadSampleValue(ctx, frame + i, 1);
    }
}

void WriteRun(EditContext* ctx, int32_t frame, int32_t frames, int32_t channel, const int32_t* a, const int32_t* b)
{
    uint8_t* bytesA = CachedFrameRun(ctx, frame, frames, channel);
    uint8_t* bytesB = b ? CachedFrameRun(ctx, frame, frames, 1) : nullptr;
    if (bytesA && (!b || bytesB)) {
        const int32_t stride = SampleFrameStride(ctx);
        StoreCachedRun(bytesA, stride, frames, a);
        if (b)
            StoreCachedRun(bytesB, stride, frames, b);
        ctx->cacheDirty = 1;
        return;
    }
    for (int32_t i = 0; i < frames; ++i) {
        WriteSampleValue(ctx, frame + i, channel, a[i]);
        if (b)
            WriteSampleValue(ctx, frame + i, 1, b[i]);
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

}  // namespace

int32_t ReadSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, double* inA, double* inB, double* dryA,
                        double* dryB, int32_t count, int32_t channel)
{
    const int32_t frames = FramesAvailable(*cursor, end, count);
    const int32_t first = *cursor;
    int32_t a[kRunFrames];
    int32_t b[kRunFrames];
    for (int32_t done = 0; done < frames; done += kRunFrames) {
        const int32_t run = std::min(kRunFrames, frames - done);
        ReadRun(ctx, first + done, run, channel, a, inB ? b : nullptr);
        StoreRun(a, run, inA + done, dryA + done);
        if (inB)
            StoreRun(b, run, inB + done, dryB + done);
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
    int32_t a[kRunFrames];
    int32_t b[kRunFrames];
    for (int32_t done = 0; done < frames; done += kRunFrames) {
        const int32_t run = std::min(kRunFrames, frames - done);
        MixRun(wetA + done, dryA + done, run, dryWeight, wetWeight, a);
        if (wetB)
            MixRun(wetB + done, dryB + done, run, dryWeight, wetWeight, b);
        WriteRun(ctx, first + done, run, channel, a, wetB ? b : nullptr);
    }
    *cursor = first + frames;
    return frames;
}
