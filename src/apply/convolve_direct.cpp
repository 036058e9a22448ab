#include "convolve_direct.h"

#include <string.h>

#include <algorithm>

#include "base/heap_block.h"
#include "abi/host_kernel.h"
#include "abi/host_user.h"
#include "base/simd_lanes.h"
#include "glue/plugin_progress.h"
#include "processed_channels.h"
#include "abi/sample_access.h"
#include "saturate_sample.h"

namespace {

// A report at the first frame, then one every 4001 frames.
constexpr int32_t kFramesBetweenReports = 4001;

// Frames filtered together. Each output is one chain of additions in a fixed order, so a frame
// alone waits on the latency of every addition; a batch of independent chains fills the
// pipeline (and the vector unit) instead, each chain still summed in its own order.
constexpr int32_t kBatchFrames = 8;

// Frames a history window slides over before its tail moves back to the front of the block.
constexpr int32_t kSlideFrames = 32 * kBatchFrames;

// The input of one channel as the filter needs it: a window of the tapCount - 1 samples before
// the batch, then the batch itself. The window slides along the block batch by batch, and only
// when it reaches the end does its tail move back to the front, once every kSlideFrames frames
// instead of once a batch. Silence before the selection start: the block starts zero-filled.
struct History {
    double* samples;    // the block: span + kSlideFrames + kBatchFrames samples
    int32_t span;       // tapCount - 1: where the batch begins in the window
    int32_t start = 0;  // where the window begins in the block

    double* Window() const { return samples + start; }
};

// A batch the cache serves whole is read and written straight, with no test per sample; any
// other goes sample by sample through the access rule, in frame order.
void ReadBatch(EditContext* ctx, const History& history, int32_t frame, int32_t frames, int32_t channel)
{
    double* batch = history.Window() + history.span;
    if (const uint8_t* bytes = CachedFrameRun(ctx, frame, frames, channel)) {
        const int32_t stride = SampleFrameStride(ctx);
        for (int32_t b = 0; b < frames; ++b, bytes += stride) {
            int16_t value;
            memcpy(&value, bytes, sizeof value);
            batch[b] = value;
        }
        return;
    }
    for (int32_t b = 0; b < frames; ++b)
        batch[b] = ReadSampleValue(ctx, frame + b, channel);
}

// out[b] = sum over k of taps[k] x[i + b - k], accumulated from the oldest sample
// (k = tapCount - 1) to the newest (k = 0). The full batch is always summed; lanes past the
// frames read hold stale or zero input and are not used.
// The batch's sums in kBatchFrames / kWidth accumulators that stay in registers: each lane's
// product and sum are the scalar loop's, in its order.
template <typename Lanes>
void FilterBatchLanes(const double* samples, const double* taps, int32_t tapCount, double* out)
{
    constexpr int kRegisters = kBatchFrames / Lanes::kWidth;
    static_assert(kRegisters * Lanes::kWidth == kBatchFrames, "whole registers of frames");
    typename Lanes::V y[kRegisters];
#pragma GCC unroll 4
    for (int r = 0; r < kRegisters; ++r)
        y[r] = Lanes::Zero();
    for (int32_t m = 0; m < tapCount; ++m) {
        const typename Lanes::V tap = Lanes::Set1(taps[tapCount - 1 - m]);
        const double* x = samples + m;
#pragma GCC unroll 4
        for (int r = 0; r < kRegisters; ++r)
            y[r] = Lanes::Add(y[r], Lanes::Mul(tap, Lanes::Load(x + r * Lanes::kWidth)));
    }
#pragma GCC unroll 4
    for (int r = 0; r < kRegisters; ++r)
        Lanes::Store(out + r * Lanes::kWidth, y[r]);
}

void FilterBatch(const History& history, const double* taps, int32_t tapCount, double* out)
{
    ByEncoding<FilterBatchLanes<Sse2Lanes>, FilterBatchLanes<AvxLanes>, const double*, const double*, int32_t, double*>(
        history.Window(), taps, tapCount, out);
}

inline void WriteBatch(EditContext* ctx, const double* y, int32_t frame, int32_t frames, int32_t channel)
{
    if (uint8_t* bytes = CachedFrameRun(ctx, frame, frames, channel)) {
        const int32_t stride = SampleFrameStride(ctx);
        int32_t b = 0;
        for (; b + 1 < frames; b += 2, bytes += 2 * stride)
            StoreSamplePair(SaturatePair(_mm_loadu_pd(y + b)), bytes, stride);
        for (; b < frames; ++b, bytes += stride) {
            const int16_t value = static_cast<int16_t>(SaturateSample(y[b]));
            memcpy(bytes, &value, sizeof value);
        }
        ctx->cacheDirty = 1;
        return;
    }
    for (int32_t b = 0; b < frames; ++b)
        WriteSampleValue(ctx, frame + b, channel, SaturateSample(y[b]));
}

// The window moves past the batch; where a whole batch no longer fits after it, its samples move
// to the front of the block.
void KeepTail(History& history, int32_t frames)
{
    history.start += frames;
    if (history.start > kSlideFrames) {
        memmove(history.samples, history.Window(), sizeof(double) * static_cast<size_t>(history.span));
        history.start = 0;
    }
}

struct DirectStorage {
    double* taps = nullptr;
    double* historyA = nullptr;
    double* historyB = nullptr;

    // Histories hold tapCount - 1 + kSlideFrames + kBatchFrames samples. A kernel without taps
    // still gets one zero tap: its output is the empty sum, 0.
    bool Allocate(int32_t tapCount, bool both)
    {
        const size_t tapBytes = sizeof(double) * static_cast<size_t>(std::max(tapCount, 1));
        const size_t historyBytes =
            sizeof(double) * static_cast<size_t>(std::max(tapCount - 1, 0) + kSlideFrames + kBatchFrames);
        taps = static_cast<double*>(AllocHeapBlock(tapBytes));
        if (taps)
            historyA = static_cast<double*>(AllocHeapBlock(historyBytes));
        if (historyA && both)
            historyB = static_cast<double*>(AllocHeapBlock(historyBytes));
        return historyA && (historyB || !both);
    }

    ~DirectStorage()
    {
        FreeHeapBlock(historyB);
        FreeHeapBlock(historyA);
        FreeHeapBlock(taps);
    }
};

// Filters frames [first, end) batch by batch, each frame read before it is written.
void FilterFrames(EditContext* ctx, ProcessedChannels channels, History& a, History& b, const double* taps,
                  int32_t tapCount, int32_t first, int32_t end)
{
    double yA[kBatchFrames];
    double yB[kBatchFrames];
    for (int32_t frame = first; frame < end; frame += kBatchFrames) {
        const int32_t frames = std::min(kBatchFrames, end - frame);
        ReadBatch(ctx, a, frame, frames, channels.first);
        if (channels.both)
            ReadBatch(ctx, b, frame, frames, 1);
        FilterBatch(a, taps, tapCount, yA);
        if (channels.both)
            FilterBatch(b, taps, tapCount, yB);
        WriteBatch(ctx, yA, frame, frames, channels.first);
        if (channels.both)
            WriteBatch(ctx, yB, frame, frames, 1);
        KeepTail(a, frames);
        if (channels.both)
            KeepTail(b, frames);
    }
}

}  // namespace

int32_t ConvolveDirect(EditContext* ctx, MixLevels, const float* taps, int32_t tapCount, int32_t start, int32_t length,
                       const char* title)
{
    tapCount = std::max(tapCount, 0);
    const ProcessedChannels channels = ChannelsToProcess(ctx);
    DirectStorage storage;
    if (!storage.Allocate(tapCount, channels.both)) {
        ShowLowMemory(0, 0);
        return -1;
    }
    for (int32_t k = 0; k < tapCount; ++k)
        storage.taps[k] = taps[k];
    const int32_t span = std::max(tapCount - 1, 0);
    History historyA{storage.historyA, span};
    History historyB{storage.historyB, span};

    ProgressInitEx(0, &gProgressRecord, title, length);
    const int64_t end = static_cast<int64_t>(start) + std::max(length, 0);
    for (int64_t report = start; report < end; report += kFramesBetweenReports) {
        if (ProgressUpdateEx(&gProgressRecord, 0, static_cast<int32_t>(report - start), 1) == 0) {
            ProgressEnd(&gProgressRecord);
            return 1;
        }
        const int64_t segmentEnd = std::min(report + kFramesBetweenReports, end);
        FilterFrames(ctx, channels, historyA, historyB, storage.taps, tapCount, static_cast<int32_t>(report),
                     static_cast<int32_t>(segmentEnd));
    }
    ProgressEnd(&gProgressRecord);
    return 0;
}
