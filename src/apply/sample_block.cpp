#include "sample_block.h"

#include "sample_access.h"
#include "saturate_sample.h"

namespace {

// Frames a block call may handle: at most `count`, and none past `end`.
int32_t FramesAvailable(int32_t cursor, int32_t end, int32_t count)
{
    if (count <= 0 || cursor >= end)
        return 0;
    const int64_t left = static_cast<int64_t>(end) - cursor;
    return left < count ? static_cast<int32_t>(left) : count;
}

}  // namespace

int32_t ReadSampleBlock(EditContext* ctx, int32_t* cursor, int32_t end, double* inA, double* inB, double* dryA,
                        double* dryB, int32_t count, int32_t channel)
{
    const int32_t frames = FramesAvailable(*cursor, end, count);
    const int32_t first = *cursor;
    for (int32_t i = 0; i < frames; ++i) {
        const double a = ReadSampleValue(ctx, first + i, channel);
        inA[i] = a;
        dryA[i] = a;
        if (inB) {
            const double b = ReadSampleValue(ctx, first + i, 1);
            inB[i] = b;
            dryB[i] = b;
        }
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
    for (int32_t i = 0; i < frames; ++i) {
        WriteSampleValue(ctx, first + i, channel, SaturateSample(dryWeight * dryA[i] + wetWeight * wetA[i]));
        if (wetB)
            WriteSampleValue(ctx, first + i, 1, SaturateSample(dryWeight * dryB[i] + wetWeight * wetB[i]));
    }
    *cursor = first + frames;
    return frames;
}
