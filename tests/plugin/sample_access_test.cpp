// The addressing and cache rule every directly accessed sample follows.
#include <gtest/gtest.h>

#include <vector>

#include "host_fixture.h"
#include "abi/sample_access.h"

namespace {

TEST(SampleAddressing, FramesAndChannelsMapToBytePositions)
{
    struct Case {
        uint32_t channelCount;
        int32_t frame, channel, bytePosition;
    } cases[] = {
        {2, 10, 1, 42}, {2, 10, 0, 40}, {1, 10, 0, 20},
        {2, 0, 1, 2},   {3, 10, 1, 42},  // every count but 1 is addressed as stereo
        {0, 5, 0, 20},
    };
    for (const Case& c : cases) {
        EditContext ctx{};
        ctx.channelCount = c.channelCount;
        EXPECT_EQ(SampleBytePosition(&ctx, c.frame, c.channel), c.bytePosition)
            << c.channelCount << " channels, frame " << c.frame << ", channel " << c.channel;
    }
}

class SampleCache : public HostFixture {};

TEST_F(SampleCache, WindowEndsAreServedExactlyAsTheRuleSays)
{
    EditContext* ctx = MakeSound(2, 100);
    // Frames 10..19 of both channels: bytes 40..79, the last sample starting at byte 78.
    ASSERT_EQ(OdHostSound_SetCacheWindow(sound_, 40, 78), 0);
    ASSERT_EQ(ctx->cacheLast, 78);

    // Byte 78 (frame 19, channel 1) is cacheLast: from the cache, no host call.
    EXPECT_EQ(ReadSampleValue(ctx, 19, 1), 100 + 39);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 0);
    // Byte 38 is cacheFirst - 2: through GetSampleValue16 with mode 1.
    EXPECT_EQ(ReadSampleValue(ctx, 9, 1), 100 + 19);
    ASSERT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 1);
    OdSampleCall call{};
    ASSERT_EQ(OdScript_SampleCallAt(0, &call), 0);
    EXPECT_EQ(call.frame, 9);
    EXPECT_EQ(call.channel, 1);
    EXPECT_EQ(call.mode, 1);
    // Byte 80 lies past cacheLast.
    EXPECT_EQ(ReadSampleValue(ctx, 20, 0), 100 + 40);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 2);
}

TEST_F(SampleCache, StoresMarkTheCacheDirtyEvenWhenTheValueIsUnchanged)
{
    EditContext* ctx = MakeSound(1, 50);
    ASSERT_EQ(ctx->cacheDirty, 0);
    WriteSampleValue(ctx, 3, 0, OdHostSound_GetSample(sound_, 3, 0));
    EXPECT_EQ(ctx->cacheDirty, 1);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_SET), 0);

    WriteSampleValue(ctx, 4, 0, -32768);
    EXPECT_EQ(OdHostSound_GetSample(sound_, 4, 0), -32768);
}

TEST_F(SampleCache, WithoutAWindowEverySampleGoesThroughTheHost)
{
    EditContext* ctx = MakeSound(2, 20);
    OdHostSound_CacheOff(sound_);
    EXPECT_EQ(ReadSampleValue(ctx, 0, 0), 100);
    WriteSampleValue(ctx, 5, 1, 7);
    EXPECT_EQ(ctx->cacheDirty, 0);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 1);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_SET), 1);
    EXPECT_EQ(OdScript_SampleCallsAt(ODL_SAMPLE_SET, ctx, 5, 1), 1);
    EXPECT_EQ(OdHostSound_GetSample(sound_, 5, 1), 7);
}

TEST_F(SampleCache, OddWindowStartsReadTheRightBytes)
{
    // A window may start anywhere; the rule only compares positions, so bytes need no alignment.
    EditContext* ctx = MakeSound(1, 10);
    ASSERT_EQ(OdHostSound_SetCacheWindow(sound_, 1, 17), 0);
    EXPECT_EQ(ReadSampleValue(ctx, 1, 0), 101);  // byte 2: from the cache
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 0);
    EXPECT_EQ(ReadSampleValue(ctx, 0, 0), 100);  // byte 0 is before the window
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 1);
}

}  // namespace
