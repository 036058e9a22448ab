#include "convolve_direct.h"

#include "heap_block.h"
#include "host_kernel.h"
#include "host_user.h"
#include "plugin_progress.h"
#include "processed_channels.h"
#include "sample_access.h"
#include "saturate_sample.h"

namespace {

// A report at the first frame, then one every 4001 frames.
constexpr int32_t kFramesPerReport = 4000;

// The last tapCount input samples of one channel, newest at `newest`; zero before the start.
struct History {
    double* samples;
    int32_t newest;
};

// Stores x as the newest sample and returns sum over k of taps[k] x[i - k], accumulated from
// the oldest sample (k = tapCount - 1) to the newest (k = 0).
double FilterNext(History* history, const double* taps, int32_t tapCount, double x)
{
    history->newest = history->newest + 1 >= tapCount ? 0 : history->newest + 1;
    const int32_t newest = history->newest;
    double* h = history->samples;
    h[newest] = x;
    double y = 0.0;
    // Slots after the newest hold the oldest samples: slot j is k = newest + tapCount - j back.
    for (int32_t j = newest + 1; j < tapCount; ++j)
        y += taps[newest + tapCount - j] * h[j];
    for (int32_t j = 0; j <= newest; ++j)
        y += taps[newest - j] * h[j];
    return y;
}

void FilterFrame(EditContext* ctx, History* history, const double* taps, int32_t tapCount, int32_t frame,
                 int32_t channel)
{
    const double x = ReadSampleValue(ctx, frame, channel);
    WriteSampleValue(ctx, frame, channel, SaturateSample(FilterNext(history, taps, tapCount, x)));
}

struct DirectStorage {
    double* taps = nullptr;
    double* historyA = nullptr;
    double* historyB = nullptr;

    // A kernel without taps still gets one zero tap and one slot: its output is the empty sum, 0.
    bool Allocate(int32_t tapCount, bool both)
    {
        const size_t bytes = sizeof(double) * static_cast<size_t>(tapCount > 1 ? tapCount : 1);
        taps = static_cast<double*>(AllocHeapBlock(bytes));
        if (taps)
            historyA = static_cast<double*>(AllocHeapBlock(bytes));
        if (historyA && both)
            historyB = static_cast<double*>(AllocHeapBlock(bytes));
        return historyA && (historyB || !both);
    }

    ~DirectStorage()
    {
        FreeHeapBlock(historyB);
        FreeHeapBlock(historyA);
        FreeHeapBlock(taps);
    }
};

}  // namespace

int32_t ConvolveDirect(EditContext* ctx, MixLevels, const float* taps, int32_t tapCount, int32_t start,
                       int32_t length, const char* title)
{
    const ProcessedChannels channels = ChannelsToProcess(ctx);
    DirectStorage storage;
    if (!storage.Allocate(tapCount, channels.both)) {
        ShowLowMemory(0, 0);
        return -1;
    }
    for (int32_t k = 0; k < tapCount; ++k)
        storage.taps[k] = taps[k];
    History historyA{storage.historyA, 0};
    History historyB{storage.historyB, 0};

    ProgressInitEx(0, &gProgressRecord, title, length);
    int32_t sinceReport = kFramesPerReport;
    for (int32_t i = start; i < start + length; ++i) {
        if (++sinceReport > kFramesPerReport) {
            sinceReport = 0;
            if (ProgressUpdateEx(&gProgressRecord, 0, i - start, 1) == 0) {
                ProgressEnd(&gProgressRecord);
                return 1;
            }
        }
        FilterFrame(ctx, &historyA, storage.taps, tapCount, i, channels.first);
        if (channels.both)
            FilterFrame(ctx, &historyB, storage.taps, tapCount, i, 1);
    }
    ProgressEnd(&gProgressRecord);
    return 0;
}
