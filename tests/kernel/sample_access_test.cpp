// GetSampleValue16 and SetSampleValue16: the way to samples outside the cache window.
#include "kernel_fixture.h"

namespace {

using SampleAccessTest = KernelTest;

TEST_F(SampleAccessTest, ReadsReturnSignedSamplesByFrameAndChannel)
{
    const int16_t samples[] = {1, -2, 3, -32768, 32767, 6};
    OdHostSound* sound = Keep(OdHostSound_Create(2, 44100, 3, samples));
    EditContext* ctx = OdHostSound_Context(sound);
    EXPECT_EQ(GetSampleValue16(ctx, 0, 1, 1), -2);
    EXPECT_EQ(GetSampleValue16(ctx, 1, 1, 1), -32768);
    EXPECT_EQ(GetSampleValue16(ctx, 2, 0, 1), 32767);
}

TEST_F(SampleAccessTest, WritesAreClampedToSixteenBits)
{
    OdHostSound* sound = MakeRamp(1, 4);
    EditContext* ctx = OdHostSound_Context(sound);
    SetSampleValue16(ctx, 0, 0, -123);
    SetSampleValue16(ctx, 1, 0, 40000);
    SetSampleValue16(ctx, 2, 0, -40000);
    EXPECT_EQ(OdHostSound_GetSample(sound, 0, 0), -123);
    EXPECT_EQ(OdHostSound_GetSample(sound, 1, 0), 32767);
    EXPECT_EQ(OdHostSound_GetSample(sound, 2, 0), -32768);
    EXPECT_EQ(OdHostSound_GetSample(sound, 3, 0), 4);
}

TEST_F(SampleAccessTest, OutOfRangeReadsGiveZeroAndWritesStoreNothing)
{
    OdHostSound* sound = MakeRamp(2, 4);
    OdHostSound* mono = MakeRamp(1, 4);
    EditContext* ctx = OdHostSound_Context(sound);
    const struct {
        EditContext* ctx;
        int32_t frame, channel;
    } outside[] = {{ctx, -1, 0}, {ctx, 4, 0}, {ctx, 0, 2}, {ctx, 0, -1}, {OdHostSound_Context(mono), 0, 1}};
    for (const auto& o : outside) {
        EXPECT_EQ(GetSampleValue16(o.ctx, o.frame, o.channel, 1), 0);
        SetSampleValue16(o.ctx, o.frame, o.channel, 999);
    }
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_EQ(OdHostSound_Data(sound)[k], k + 1);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(OdHostSound_Data(mono)[k], k + 1);

    EditContext foreign{};
    EXPECT_EQ(GetSampleValue16(&foreign, 0, 0, 1), 0);
    SetSampleValue16(&foreign, 0, 0, 5);
}

TEST_F(SampleAccessTest, EveryCallIsCountedAndLogged)
{
    OdHostSound* sound = MakeRamp(2, 10);
    EditContext* ctx = OdHostSound_Context(sound);
    GetSampleValue16(ctx, 3, 1, 1);
    GetSampleValue16(ctx, 0, 0, 1);
    SetSampleValue16(ctx, 3, 1, 40000);
    GetSampleValue16(ctx, 0, 0, 1);
    OdHostSound_GetSample(sound, 0, 0);  // the host's own access is no plug-in call

    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 3);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_SET), 1);
    EXPECT_EQ(OdScript_SampleCallsAt(ODL_SAMPLE_GET, ctx, 0, 0), 2);
    EXPECT_EQ(OdScript_SampleCallsAt(ODL_SAMPLE_GET, ctx, 3, 1), 1);
    EXPECT_EQ(OdScript_SampleCallsAt(ODL_SAMPLE_SET, ctx, 3, 1), 1);
    EXPECT_EQ(OdScript_SampleCallsAt(ODL_SAMPLE_SET, ctx, 0, 0), 0);

    OdSampleCall call{};
    ASSERT_EQ(OdScript_SampleCallAt(0, &call), 0);
    EXPECT_EQ(call.kind, ODL_SAMPLE_GET);
    EXPECT_EQ(call.context, ctx);
    EXPECT_EQ(call.frame, 3);
    EXPECT_EQ(call.channel, 1);
    EXPECT_EQ(call.value, 8);
    EXPECT_EQ(call.mode, 1);
    ASSERT_EQ(OdScript_SampleCallAt(2, &call), 0);
    EXPECT_EQ(call.kind, ODL_SAMPLE_SET);
    EXPECT_EQ(call.value, 40000);
    EXPECT_EQ(OdScript_SampleCallAt(4, &call), -1);

    OdScript_Reset();
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 0);
    EXPECT_EQ(OdScript_SampleCallAt(0, &call), -1);
}

}  // namespace
