// The sound store at its edges, in memory and on disk: lengths that end inside a page, views
// that the address space cannot hold, and the samples beyond them.
#include <string.h>

#include <string>

#include "kernel_fixture.h"

namespace {

struct StoreCase {
    const char* name;
    uint32_t diskFrom;
    bool onDisk;
};

class SampleStoreTest : public KernelTest, public testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        OdScript_SetStoreLimits(GetParam().diskFrom, 0);
    }
};

// A length given up and taken back comes back silent, however little was given up: a page or a
// file block that still held the old sample would bring it back.
TEST_P(SampleStoreTest, AStoreShortenedAndLengthenedByOneSampleKeepsNoStaleValue)
{
    for (int32_t frames : {1, 2047, 2048, 2049, 300001}) {
        OdHostSound* sound = MakeRamp(1, frames);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(OdHostSound_OnDisk(sound), GetParam().onDisk ? 1 : 0);
        ASSERT_EQ(OdHostSound_Resize(sound, frames - 1), 0);
        ASSERT_EQ(OdHostSound_Resize(sound, frames), 0);
        EXPECT_EQ(OdHostSound_GetSample(sound, frames - 1, 0), 0) << frames << " frames";
        if (frames > 1) {
            EXPECT_EQ(OdHostSound_GetSample(sound, frames - 2, 0), static_cast<int16_t>(frames - 1));
        }
        ASSERT_EQ(OdHostSound_Resize(sound, frames + 1), 0);
        EXPECT_EQ(OdHostSound_GetSample(sound, frames, 0), 0) << frames << " frames";
        const int16_t* data = OdHostSound_Data(sound);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data[frames - 1], 0);
        EXPECT_EQ(data[frames], 0);
    }
}

// Every way into the samples sees the others' writes: the cache window, the sample calls, the
// host's own access and the bulk copies of a stream or a file being read.
TEST_P(SampleStoreTest, EveryWayIntoTheSamplesSeesTheOthers)
{
    const int32_t frames = 70000;
    OdHostSound* sound = MakeRamp(2, frames);
    ASSERT_NE(sound, nullptr);
    EditContext* ctx = OdHostSound_Context(sound);
    OdHostSound_SetSample(sound, 5, 1, -7);
    EXPECT_EQ(GetSampleValue16(ctx, 5, 1, 1), -7);
    int16_t cached;
    memcpy(&cached, ctx->cacheData + (4 * 5 + 2), sizeof cached);
    EXPECT_EQ(cached, -7);
    SetSampleValue16(ctx, frames - 1, 0, 1234);
    int16_t tail[2] = {};
    ASSERT_EQ(OdHostSound_ReadSamples(sound, 2 * (frames - 1), 2, tail), 0);
    EXPECT_EQ(tail[0], 1234);
    EXPECT_EQ(tail[1], static_cast<int16_t>(2 * frames));
    const int16_t written[3] = {11, 12, 13};
    ASSERT_EQ(OdHostSound_WriteSamples(sound, 99, 3, written), 0);
    EXPECT_EQ(OdHostSound_GetSample(sound, 50, 0), 12);
    EXPECT_EQ(OdHostSound_Data(sound)[101], 13);
    EXPECT_EQ(OdHostSound_ReadSamples(sound, 2 * frames - 1, 2, tail), -1);
    EXPECT_EQ(OdHostSound_WriteSamples(sound, -1, 1, written), -1);
}

// A window placed at the first sample call: none while a stream reads and writes the sound, then
// from the first GetSampleValue16 or SetSampleValue16 on the window that
// OdHostSound_CacheSelection places, which serves that call already.
TEST_P(SampleStoreTest, AWindowOnFirstAccessComesWithTheFirstSampleCall)
{
    const int32_t frames = 70000;
    OdHostSound* sound = MakeRamp(2, frames);
    ASSERT_NE(sound, nullptr);
    EditContext* ctx = OdHostSound_Context(sound);
    OdHostSound_SetSelection(sound, 100, 60000);
    OdHostSound_CacheSelection(sound);
    const int32_t placedFirst = ctx->cacheFirst, placedLast = ctx->cacheLast;

    OdHostSound_CacheSelectionOnFirstAccess(sound);
    EXPECT_EQ(ctx->cacheData, nullptr);
    EXPECT_EQ(ctx->cacheLast, -1);
    OdAudioStream* stream = nullptr;
    void* buffer = nullptr;
    ASSERT_EQ(OdAudioStream_OpenBuffers(&stream, ctx, 16, 0, 0, 2, &buffer, 1, 0), 0);
    int32_t done = 0;
    OdAudioStream_Seek(stream, 100, 0, &done);
    EXPECT_EQ(OdAudioStream_Read(stream, buffer, 10, &done), 0);
    OdAudioStream_Seek(stream, 100, 0, &done);
    EXPECT_EQ(OdAudioStream_Write(stream, buffer, 10, &done), 0);
    OdAudioStream_Close(stream);
    EXPECT_EQ(ctx->cacheData, nullptr);

    EXPECT_EQ(GetSampleValue16(ctx, 100, 1, 1), static_cast<int16_t>(2 * 100 + 2));
    ASSERT_NE(ctx->cacheData, nullptr);
    EXPECT_EQ(ctx->cacheFirst, placedFirst);
    EXPECT_EQ(ctx->cacheLast, placedLast);

    OdHostSound_CacheSelectionOnFirstAccess(sound);
    SetSampleValue16(ctx, 200, 0, -55);
    ASSERT_NE(ctx->cacheData, nullptr);
    EXPECT_EQ(ctx->cacheLast, placedLast);
    int16_t cached;
    memcpy(&cached, ctx->cacheData + (4 * 200 - placedFirst), sizeof cached);
    EXPECT_EQ(cached, -55);
    OdHostSound_CacheOff(sound);
    EXPECT_EQ(GetSampleValue16(ctx, 200, 0, 1), -55);
    EXPECT_EQ(ctx->cacheData, nullptr);  // a window turned off stays off
}

INSTANTIATE_TEST_SUITE_P(Stores, SampleStoreTest,
                         testing::Values(StoreCase{"InMemory", 1u << 30, false}, StoreCase{"OnDisk", 1, true}),
                         [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

using NarrowAddressSpaceTest = KernelTest;

// With little address space (a 32-bit editor's), the cache window covers what fits of the
// selection from its first frame; the samples beyond it are served by the sample calls from the
// store file, and what they store is in the sound.
TEST_F(NarrowAddressSpaceTest, TheWindowHoldsWhatFitsAndTheSampleCallsServeTheRest)
{
    const uint32_t viewLimit = 256 << 10;
    OdScript_SetStoreLimits(1, viewLimit);
    const int32_t frames = 200000;
    OdHostSound* sound = MakeRamp(2, frames);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(OdHostSound_Data(sound), nullptr);  // 800 000 bytes do not fit one view

    OdHostSound_SetSelection(sound, 1000, 150000);
    OdHostSound_CacheSelection(sound);
    EditContext* ctx = OdHostSound_Context(sound);
    ASSERT_NE(ctx->cacheData, nullptr);
    EXPECT_EQ(ctx->cacheFirst, 4 * 1000);
    const int32_t windowBytes = ctx->cacheLast + 2 - ctx->cacheFirst;
    EXPECT_GT(windowBytes, 0);
    EXPECT_LE(static_cast<uint32_t>(windowBytes), viewLimit);
    int16_t first, last;
    memcpy(&first, ctx->cacheData, sizeof first);
    memcpy(&last, ctx->cacheData + windowBytes - 2, sizeof last);
    EXPECT_EQ(first, static_cast<int16_t>(2 * 1000 + 1));
    EXPECT_EQ(last, static_cast<int16_t>(2 * 1000 + windowBytes / 2));

    const int32_t beyond = 1000 + windowBytes / 4 + 10;
    EXPECT_EQ(GetSampleValue16(ctx, beyond, 1, 1), static_cast<int16_t>(2 * beyond + 2));
    SetSampleValue16(ctx, beyond, 1, -321);
    SetSampleValue16(ctx, frames - 1, 0, 77);
    int16_t stored = 0;  // a bulk read sees what a single store changed
    ASSERT_EQ(OdHostSound_ReadSamples(sound, 2 * beyond + 1, 1, &stored), 0);
    EXPECT_EQ(stored, -321);
    OdHostSound_CacheOff(sound);
    EXPECT_EQ(OdHostSound_GetSample(sound, beyond, 1), -321);
    EXPECT_EQ(OdHostSound_GetSample(sound, frames - 1, 0), 77);
    EXPECT_EQ(OdHostSound_GetSample(sound, beyond, 0), static_cast<int16_t>(2 * beyond + 1));
}

// A sample call just beyond the window goes through a block of the store file that may reach
// back over the window's own samples: what a process wrote through the window in the meantime
// is still there once that block has gone back to the file.
TEST_F(NarrowAddressSpaceTest, WritesThroughTheWindowOutlastTheSampleCallsBeyondIt)
{
    OdScript_SetStoreLimits(1, 16 << 10);
    const int32_t frames = 20000;
    OdHostSound* sound = MakeRamp(2, frames);
    ASSERT_NE(sound, nullptr);
    OdHostSound_CacheSelection(sound);
    EditContext* ctx = OdHostSound_Context(sound);
    ASSERT_NE(ctx->cacheData, nullptr);
    const int32_t windowFrames = (ctx->cacheLast + 2 - ctx->cacheFirst) / 4;
    ASSERT_LT(windowFrames, frames);

    const int32_t beyond = windowFrames + 3;
    EXPECT_EQ(GetSampleValue16(ctx, beyond, 0, 1), static_cast<int16_t>(2 * beyond + 1));
    const int16_t written = -1234;
    memcpy(ctx->cacheData + 4 * (windowFrames - 1), &written, sizeof written);
    ctx->cacheDirty = 1;
    SetSampleValue16(ctx, beyond, 0, 55);
    OdHostSound_CacheOff(sound);
    EXPECT_EQ(OdHostSound_GetSample(sound, windowFrames - 1, 0), written);
    EXPECT_EQ(OdHostSound_GetSample(sound, beyond, 0), 55);
    EXPECT_EQ(OdHostSound_GetSample(sound, windowFrames - 1, 1), static_cast<int16_t>(2 * windowFrames));
}

// A view is never asked past the store's end, whatever window is asked for.
TEST_F(NarrowAddressSpaceTest, AWindowPastTheEndIsRefused)
{
    OdScript_SetStoreLimits(1, 0);
    OdHostSound* sound = MakeRamp(1, 5000);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(OdHostSound_SetCacheWindow(sound, 0, 2 * 5000), -1);
    EXPECT_EQ(OdHostSound_SetCacheWindow(sound, 2 * 4000, 2 * 4999), 0);
    int16_t last;
    memcpy(&last, OdHostSound_Context(sound)->cacheData + 2 * 999, sizeof last);
    EXPECT_EQ(last, 5000);
    OdHostSound_SetSelection(sound, 4990, 6000);  // past the end: the window stops at it
    OdHostSound_CacheSelection(sound);
    EXPECT_EQ(OdHostSound_Context(sound)->cacheLast, 2 * 4999);
}

}  // namespace
