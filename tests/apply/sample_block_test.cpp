// Block reads and writes of the FFT convolution, and the rounding every output sample takes.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "apply_fixture.h"
#include "misaligned_stack.h"
#include "apply/sample_block.h"
#include "apply/saturate_sample.h"

namespace {

TEST(SaturateSample, RoundsHalvesAwayFromZeroAndClipsToSixteenBits)
{
    const struct {
        double v;
        int32_t expected;
    } cases[] = {
        {2.5, 3},           {-2.5, -3},         {2.49, 2},        {-2.49, -2},
        {32766.5, 32767},   {32766.49, 32766},  {40000.0, 32767}, {-32768.4, -32768},
        {-32767.5, -32768}, {-40000.0, -32768}, {0.0, 0},         {-0.0, 0},
        {0.49, 0},          {-0.5, -1},         {1e300, 32767},   {-1e300, -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaturateSample(c.v), c.expected) << c.v;
    EXPECT_EQ(SaturateSample(NAN), 32767);
}

class SampleBlock : public ApplyTest {};

TEST_F(SampleBlock, WriteMixesDryAndWetBeforeRounding)
{
    EditContext* ctx = MakeSound(1, {0, 0});
    double wet[] = {100.0, -100.0};
    double dry[] = {32767.0, -32768.0};
    const BlockBuffers buffers{wet, dry};
    int32_t cursor = 0;
    // 0 dB wet and -90 dB dry: 100 + 1.036 and -100 - 1.036.
    EXPECT_EQ(WriteSampleBlock(ctx, &cursor, 2, &buffers, nullptr, 2, {1.0, pow(10.0, -4.5)}, 0), 2);
    EXPECT_EQ(Now(0, 0), 101);
    EXPECT_EQ(Now(1, 0), -101);
    EXPECT_EQ(cursor, 2);
}

// A cached run is mixed several frames at a time; every frame, wherever it falls in a step, must
// come out as SaturateSample would round it, on both channels.
TEST_F(SampleBlock, CachedWritesRoundEveryFrameAsSaturateSampleDoes)
{
    std::vector<double> values = {2.5, -2.5, 2.49, -2.49, 32766.5, 32766.49, 40000.0, -32768.4, -32767.5, -40000.0,
                                  0.0, -0.0, 0.49, -0.5,  1e300,   -1e300,   NAN,     7.5,      -7.5,     1.0};
    const int32_t frames = static_cast<int32_t>(values.size()) - 1;  // odd, so one frame is left over
    EditContext* ctx = MakeSound(2, std::vector<int16_t>(2 * frames, 0));
    std::vector<double> wetB(values.rbegin(), values.rend() - 1);
    std::vector<double> dry(frames, 0.0);
    const BlockBuffers a{values.data(), dry.data()}, b{wetB.data(), dry.data()};
    int32_t cursor = 0;
    ASSERT_EQ(WriteSampleBlock(ctx, &cursor, frames, &a, &b, frames, {1.0, 1.0}, 0), frames);
    for (int32_t f = 0; f < frames; ++f) {
        EXPECT_EQ(Now(f, 0), SaturateSample(values[f])) << f;
        EXPECT_EQ(Now(f, 1), SaturateSample(wetB[f])) << f;
    }
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_SET), 0);
}

// The overlap-add folded into the write: frame k takes block[k] + tail[k] below tapCount - 1 and
// block[k] alone at tapCount - 1, rounded as SaturateSample would round it wherever it falls in a
// vector step; each tail entry then takes the overhang tapCount frames on, which is cleared. The
// block sums meet the rounding's edge cases.
TEST_F(SampleBlock, OverlappedWritesAddTheTailThenPassTheOverhangOn)
{
    const std::vector<double> sums = {2.5, -2.5, 2.49, -2.49, 32766.5, 32766.49, 40000.0, -32768.4, -32767.5, -40000.0,
                                      0.0, -0.0, 0.49, -0.5,  1e300,   -1e300,   NAN,     7.5,      -7.5,     1.0};
    const int32_t tapCount = static_cast<int32_t>(sums.size()) - 1;  // odd, so vector steps leave frames over
    for (const bool wholeCache : {true, false}) {
        for (const int32_t channels : {2, 1}) {
            SCOPED_TRACE(std::to_string(channels) + (wholeCache ? " channels, cached" : " channels, partly cached"));
            EditContext* ctx = MakeSound(channels, std::vector<int16_t>(channels * tapCount, 0));
            if (!wholeCache) {
                ASSERT_EQ(OdHostSound_SetCacheWindow(sound_, 0, 2 * channels * 5 - 1), 0);
            }
            std::vector<double> block[2], tail[2], dry(tapCount, 0.0);
            OverlapBuffers buffers[2];
            for (int32_t c = 0; c < 2; ++c) {
                block[c].assign(2 * tapCount, 0.0);
                tail[c].assign(tapCount - 1, 0.0);
                for (int32_t k = 0; k < tapCount; ++k) {
                    const double sum = c == 0 ? sums[k] : sums[tapCount - k];
                    // Below the last frame, half of each sum lies in the tail (halves add up exactly).
                    if (k < tapCount - 1) {
                        tail[c][k] = sum / 2;
                    }
                    block[c][k] = k < tapCount - 1 ? sum / 2 : sum;
                    block[c][tapCount + k] = 100.0 * (c + 1) + k;
                }
                buffers[c] = {{block[c].data(), dry.data()}, tail[c].data()};
            }
            int32_t cursor = 0;
            ASSERT_EQ(WriteOverlappedBlock(ctx, &cursor, tapCount, &buffers[0], channels == 2 ? &buffers[1] : nullptr,
                                           tapCount, tapCount, {1.0, 1.0}, 0),
                      tapCount);
            for (int32_t c = 0; c < channels; ++c) {
                for (int32_t k = 0; k < tapCount; ++k) {
                    const double sum = c == 0 ? sums[k] : sums[tapCount - k];
                    EXPECT_EQ(Now(k, c), SaturateSample(sum)) << "frame " << k << " channel " << c;
                    EXPECT_EQ(block[c][tapCount + k], k < tapCount - 1 ? 0.0 : 100.0 * (c + 1) + k) << k;
                    if (k < tapCount - 1) {
                        EXPECT_EQ(tail[c][k], 100.0 * (c + 1) + k) << k;
                    }
                }
            }
        }
    }
}

#if defined(ODL_MISALIGNED_CALLS)
// The stereo read and the overlapped write take four frames a step in 256-bit registers where the
// processor has AVX; from a stack of every alignment a 32-bit Windows caller can leave, each frame
// is still the scalar rule's.
TEST_F(SampleBlock, StereoBlocksPassWhateverTheStackAlignment)
{
    constexpr int32_t tapCount = 37;
    const MixWeights weights{0.5, 0.25};
    for (int32_t offset : kStackOffsets) {
        SCOPED_TRACE("stack at 32n + " + std::to_string(offset));
        EditContext* ctx = MakeRandomSound(2, tapCount, 40 + offset);
        std::vector<double> block[2], dry[2], tail[2];
        OverlapBuffers buffers[2];
        for (int32_t c = 0; c < 2; ++c) {
            block[c].assign(2 * tapCount, 0.0);
            dry[c].assign(tapCount, 0.0);
            tail[c].assign(tapCount - 1, 0.0);
            buffers[c] = {{block[c].data(), dry[c].data()}, tail[c].data()};
        }
        int32_t cursor = 0;
        auto read = [&] {
            ReadSampleBlock(ctx, &cursor, tapCount, &buffers[0].samples, &buffers[1].samples, tapCount, 0);
        };
        RunAtStackOffset(read, offset);
        ASSERT_EQ(cursor, tapCount);
        std::vector<double> expected[2];
        for (int32_t c = 0; c < 2; ++c) {
            for (int32_t k = 0; k < tapCount; ++k) {
                ASSERT_EQ(block[c][k], Original(k, c)) << "frame " << k << " channel " << c;
                ASSERT_EQ(dry[c][k], Original(k, c)) << "frame " << k << " channel " << c;
                if (k < tapCount - 1)
                    tail[c][k] = 0.5 * (k + 1) - 9.0 * c;
                block[c][tapCount + k] = 7.0 + k;
                const double wet = k < tapCount - 1 ? block[c][k] + tail[c][k] : block[c][k];
                expected[c].push_back(SaturateSample(weights.dry * dry[c][k] + weights.wet * wet));
            }
        }
        cursor = 0;
        auto write = [&] {
            WriteOverlappedBlock(ctx, &cursor, tapCount, &buffers[0], &buffers[1], tapCount, tapCount, weights, 0);
        };
        RunAtStackOffset(write, offset);
        ASSERT_EQ(cursor, tapCount);
        for (int32_t c = 0; c < 2; ++c) {
            for (int32_t k = 0; k < tapCount; ++k) {
                EXPECT_EQ(Now(k, c), expected[c][k]) << "frame " << k << " channel " << c;
                if (k < tapCount - 1) {
                    EXPECT_EQ(tail[c][k], 7.0 + k);
                    EXPECT_EQ(block[c][tapCount + k], 0.0);
                }
            }
        }
    }
}
#endif

TEST_F(SampleBlock, StopsAtTheEndAndLeavesTheRestOfTheBuffersAlone)
{
    EditContext* ctx = MakeSound(2, {1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<double> in(4, -7.0), dry(4, -7.0), inB(4, -7.0), dryB(4, -7.0);
    int32_t cursor = 1;
    const BlockBuffers a{in.data(), dry.data()}, b{inB.data(), dryB.data()};
    EXPECT_EQ(ReadSampleBlock(ctx, &cursor, 3, &a, &b, 4, 0), 2);
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(in, (std::vector<double>{3, 5, -7, -7}));
    EXPECT_EQ(dry, in);
    EXPECT_EQ(inB, (std::vector<double>{4, 6, -7, -7}));
    EXPECT_EQ(dryB, inB);

    double wet[] = {-1, -2, -3};
    const BlockBuffers wetOnly{wet, wet};
    cursor = 2;
    EXPECT_EQ(WriteSampleBlock(ctx, &cursor, 4, &wetOnly, &wetOnly, 1, {1.0, 0.0}, 0), 1);
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(Now(2, 0), -1);
    EXPECT_EQ(Now(2, 1), -1);
    EXPECT_EQ(Now(3, 0), 7);
}

TEST_F(SampleBlock, NothingHappensAtTheEndOrForNoFrames)
{
    EditContext* ctx = MakeSound(2, std::vector<int16_t>(20, 9));
    OdHostSound_CacheOff(sound_);
    std::vector<double> buffer(4, -7.0);
    const BlockBuffers buffers{buffer.data(), buffer.data()};
    for (int32_t count : {4, 0, -3}) {
        int32_t cursor = count == 4 ? 10 : 2;
        const int32_t before = cursor;
        EXPECT_EQ(ReadSampleBlock(ctx, &cursor, 10, &buffers, &buffers, count, 0), 0);
        EXPECT_EQ(WriteSampleBlock(ctx, &cursor, 10, &buffers, &buffers, count, {1.0, 1.0}, 0), 0);
        EXPECT_EQ(cursor, before);
    }
    EXPECT_EQ(buffer, std::vector<double>(4, -7.0));
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET) + OdScript_SampleCallCount(ODL_SAMPLE_SET), 0);
    EXPECT_TRUE(Unchanged());
}

// One channel of a stereo sound is read and written at its own byte positions only, through the
// cache where it serves and through the host elsewhere.
TEST_F(SampleBlock, SecondChannelAloneTouchesOnlyItsOwnSamples)
{
    EditContext* ctx = MakeRandomSound(2, 64);
    ASSERT_EQ(OdHostSound_SetCacheWindow(sound_, 4 * 10 + 2, 4 * 40), 0);  // frames 10..39 of channel 1
    std::vector<double> in(64), dry(64);
    const BlockBuffers read{in.data(), dry.data()};
    int32_t cursor = 0;
    ASSERT_EQ(ReadSampleBlock(ctx, &cursor, 64, &read, nullptr, 64, 1), 64);
    for (int32_t f = 0; f < 64; ++f)
        ASSERT_EQ(in[f], Original(f, 1)) << f;
    std::vector<double> wet(64, 5.0);
    const BlockBuffers written{wet.data(), dry.data()};
    cursor = 0;
    ASSERT_EQ(WriteSampleBlock(ctx, &cursor, 64, &written, nullptr, 64, {1.0, 0.0}, 1), 64);
    for (int32_t f = 0; f < 64; ++f) {
        EXPECT_EQ(Now(f, 0), Original(f, 0)) << f;
        EXPECT_EQ(Now(f, 1), 5) << f;
    }
    // Frames 0..9 and 40..63 went through the host, each once for reading and once for writing.
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 34);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_SET), 34);
    for (int32_t i = 0; i < OdScript_SampleCallCount(ODL_SAMPLE_GET) * 2; ++i) {
        OdSampleCall call{};
        ASSERT_EQ(OdScript_SampleCallAt(i, &call), 0);
        EXPECT_EQ(call.channel, 1);
        if (call.kind == ODL_SAMPLE_GET) {
            EXPECT_EQ(call.mode, 1);
        }
    }
    EXPECT_EQ(ctx->cacheDirty, 1);
}

TEST_F(SampleBlock, MonoFramesLieTwoBytesApart)
{
    EditContext* ctx = MakeRandomSound(1, 32);
    ASSERT_EQ(OdHostSound_SetCacheWindow(sound_, 2 * 8, 2 * 23), 0);
    std::vector<double> in(32), dry(32);
    const BlockBuffers read{in.data(), dry.data()};
    int32_t cursor = 0;
    ASSERT_EQ(ReadSampleBlock(ctx, &cursor, 32, &read, nullptr, 32, 0), 32);
    for (int32_t f = 0; f < 32; ++f)
        EXPECT_EQ(in[f], Original(f, 0)) << f;
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 16);
}

TEST_F(SampleBlock, ACacheStoreMarksTheCacheDirtyEvenWhenTheValueIsTheSame)
{
    EditContext* ctx = MakeSound(1, {42, 43});
    ASSERT_EQ(ctx->cacheDirty, 0);
    double same[] = {42.0};
    const BlockBuffers buffers{same, same};
    int32_t cursor = 0;
    ASSERT_EQ(WriteSampleBlock(ctx, &cursor, 1, &buffers, nullptr, 1, {1.0, 0.0}, 0), 1);
    EXPECT_EQ(ctx->cacheDirty, 1);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_SET), 0);
    EXPECT_TRUE(Unchanged());
}

}  // namespace
