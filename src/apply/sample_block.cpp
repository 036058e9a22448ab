#include "sample_block.h"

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
        for (int32_t i = 0; i < run; ++i) {
            a[i] = ReadSampleValue(ctx, first + done + i, channel);
            if (inB)
                b[i] = ReadSampleValue(ctx, first + done + i, 1);
        }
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
        for (int32_t i = 0; i < run; ++i) {
            WriteSampleValue(ctx, first + done + i, channel, a[i]);
            if (wetB)
                WriteSampleValue(ctx, first + done + i, 1, b[i]);
        }
    }
    *cursor = first + frames;
    return frames;
}
