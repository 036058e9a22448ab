// The one addressing and cache rule for every sample the plug-in reads or writes directly.
//
// Frame i of channel c lies at byte 2i in a mono sound and 4i + 2c otherwise. A sample at byte p
// is served by the host's cache window when p - cacheFirst is not negative and p is not greater
// than cacheLast; otherwise it goes through GetSampleValue16/SetSampleValue16. A store into the
// cache marks it dirty.
#pragma once

#include <string.h>

#include "edit_context.h"
#include "host_kernel.h"

// Address of the cached bytes of the sample at byte position `p`, or null when the cache does
// not serve it. The difference is taken in 64 bits, so no position can wrap into the window.
inline uint8_t* CachedSampleBytes(const EditContext* ctx, int32_t p)
{
    int64_t offset = static_cast<int64_t>(p) - ctx->cacheFirst;
    if (offset < 0 || p > ctx->cacheLast)
        return nullptr;
    return ctx->cacheData + offset;
}

// The frame-to-frame distance of one channel's samples, in bytes.
inline int32_t SampleFrameStride(const EditContext* ctx)
{
    return ctx->channelCount == 1 ? 2 : 4;
}

// The cached bytes of `frames` consecutive frames of `channel` from `frame`, when the cache serves
// every one of them, else null. Byte positions grow with the frame, so the rule holds for the
// whole run exactly when it holds for its first and last sample: a run that passes needs no
// further test per sample, and one that fails goes sample by sample as before.
inline uint8_t* CachedFrameRun(const EditContext* ctx, int32_t frame, int32_t frames, int32_t channel)
{
    if (frames <= 0)
        return nullptr;
    uint8_t* first = CachedSampleBytes(ctx, SampleBytePosition(ctx, frame, channel));
    if (!first || !CachedSampleBytes(ctx, SampleBytePosition(ctx, frame + frames - 1, channel)))
        return nullptr;
    return first;
}

inline int32_t ReadSampleValue(EditContext* ctx, int32_t frame, int32_t channel)
{
    if (const uint8_t* bytes = CachedSampleBytes(ctx, SampleBytePosition(ctx, frame, channel))) {
        int16_t value;
        memcpy(&value, bytes, sizeof value);
        return value;
    }
    return static_cast<int16_t>(GetSampleValue16(ctx, frame, channel, 1));
}

// `value` must already lie in -32768..32767.
inline void WriteSampleValue(EditContext* ctx, int32_t frame, int32_t channel, int32_t value)
{
    if (uint8_t* bytes = CachedSampleBytes(ctx, SampleBytePosition(ctx, frame, channel))) {
        int16_t sample = static_cast<int16_t>(value);
        memcpy(bytes, &sample, sizeof sample);
        ctx->cacheDirty = 1;
        return;
    }
    SetSampleValue16(ctx, frame, channel, value);
}
