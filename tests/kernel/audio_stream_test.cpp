// Audio streams over a sound: blocks of interleaved frames read, changed and written back.
#include <algorithm>

#include "kernel_fixture.h"

namespace {

class AudioStreamTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        sound_ = MakeRamp(2, 10000);
        ctx_ = OdHostSound_Context(sound_);
    }

    // Opened as the Paragraphic EQ opens its stream.
    int32_t Open() { return OdAudioStream_OpenBuffers(&stream_, ctx_, 16, 0, 0, 2, &buffer_, 1, 0); }

    int16_t* Frames() const { return static_cast<int16_t*>(buffer_); }

    int32_t Read(int32_t frames)
    {
        int32_t done = -1;
        result_ = OdAudioStream_Read(stream_, buffer_, frames, &done);
        return done;
    }

    int32_t Write(int32_t frames)
    {
        int32_t done = -1;
        result_ = OdAudioStream_Write(stream_, buffer_, frames, &done);
        return done;
    }

    int32_t Position() const { return OdAudioStream_GetMetric(stream_, ODL_STREAM_METRIC_POSITION); }

    OdHostSound* sound_ = nullptr;
    EditContext* ctx_ = nullptr;
    OdAudioStream* stream_ = nullptr;
    void* buffer_ = nullptr;
    int32_t result_ = 0;
};

TEST_F(AudioStreamTest, AStreamOpensWithItsBlockAndClosesWithoutLeak)
{
    ASSERT_EQ(Open(), 0);
    ASSERT_NE(stream_, nullptr);
    ASSERT_NE(buffer_, nullptr);
    EXPECT_EQ(OdAudioStream_GetMetric(stream_, 2), ODL_DEFAULT_STREAM_BLOCK_FRAMES);
    EXPECT_EQ(OdAudioStream_GetMetric(stream_, ODL_STREAM_METRIC_FRAMES), 10000);
    EXPECT_EQ(OdAudioStream_GetMetric(stream_, ODL_STREAM_METRIC_CHANNELS), 2);
    EXPECT_EQ(OdScript_StreamsOpened(), 1);
    EXPECT_EQ(OdScript_StreamsClosed(), 0);
    EXPECT_EQ(OdAudioStream_Close(stream_), 0);
    EXPECT_EQ(OdScript_StreamsClosed(), 1);
    EXPECT_EQ(OdAudioStream_Close(stream_), ODL_STREAM_BAD_HANDLE);
    EXPECT_EQ(OdScript_StreamsClosed(), 1);
}

TEST_F(AudioStreamTest, BlocksReadChangedAndWrittenBackReplaceExactlyTheirFrames)
{
    ASSERT_EQ(Open(), 0);
    const int32_t first = 1000, end = 9000;
    const int32_t block = OdAudioStream_GetMetric(stream_, 2);
    int32_t position = 0;
    ASSERT_EQ(OdAudioStream_Seek(stream_, first, 0, &position), 0);
    EXPECT_EQ(position, first);
    std::vector<int32_t> blockSizes;
    for (int32_t at = first; at < end;) {
        const int32_t n = std::min(block, end - at);
        ASSERT_EQ(Read(n), n);
        ASSERT_EQ(result_, 0);
        for (int32_t k = 0; k < n; ++k) {
            ASSERT_EQ(Frames()[2 * k], 2 * (at + k) + 1);
            ASSERT_EQ(Frames()[2 * k + 1], 2 * (at + k) + 2);
            Frames()[2 * k + 1] = static_cast<int16_t>(-Frames()[2 * k + 1]);
        }
        ASSERT_EQ(OdAudioStream_Seek(stream_, at, 0, &position), 0);
        ASSERT_EQ(Write(n), n);
        ASSERT_EQ(result_, 0);
        at += n;
        EXPECT_EQ(Position(), at);
        blockSizes.push_back(n);
    }
    OdAudioStream_Close(stream_);

    EXPECT_EQ(blockSizes, (std::vector<int32_t>{4096, 3904}));
    for (int32_t frame = 0; frame < 10000; ++frame) {
        const bool changed = frame >= first && frame < end;
        ASSERT_EQ(OdHostSound_GetSample(sound_, frame, 0), static_cast<int16_t>(2 * frame + 1)) << frame;
        ASSERT_EQ(OdHostSound_GetSample(sound_, frame, 1),
                  static_cast<int16_t>(changed ? -(2 * frame + 2) : 2 * frame + 2))
            << frame;
    }
}

TEST_F(AudioStreamTest, TheBlockSizeIsScriptedAndBoundsEveryTransfer)
{
    OdScript_SetStreamBlockFrames(100);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(OdAudioStream_GetMetric(stream_, 2), 100);
    EXPECT_EQ(Read(100), 100);
    EXPECT_EQ(Read(101), 0);
    EXPECT_EQ(result_, ODL_STREAM_BAD_ARGUMENT);
    EXPECT_EQ(Position(), 100);
    OdAudioStream_Close(stream_);
}

TEST_F(AudioStreamTest, TransfersStopAtTheEndOfTheSound)
{
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(OdAudioStream_Seek(stream_, -10, 2, nullptr), 0);
    EXPECT_EQ(Read(20), 10);
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(Frames()[19], 20000);
    EXPECT_EQ(Read(5), 0);
    ASSERT_EQ(OdAudioStream_Seek(stream_, -4, 1, nullptr), 0);
    EXPECT_EQ(Write(8), 4);
    OdAudioStream_Close(stream_);
}

TEST_F(AudioStreamTest, SeeksOutsideTheSoundAreRefused)
{
    ASSERT_EQ(Open(), 0);
    int32_t position = 77;
    EXPECT_EQ(OdAudioStream_Seek(stream_, 10000, 0, &position), 0);
    EXPECT_EQ(position, 10000);
    EXPECT_EQ(OdAudioStream_Seek(stream_, 10001, 0, &position), ODL_STREAM_BAD_POSITION);
    EXPECT_EQ(OdAudioStream_Seek(stream_, -1, 0, &position), ODL_STREAM_BAD_POSITION);
    EXPECT_EQ(OdAudioStream_Seek(stream_, 0, 9, &position), ODL_STREAM_BAD_POSITION);
    EXPECT_EQ(position, 10000);
    EXPECT_EQ(Position(), 10000);
    OdAudioStream_Close(stream_);
}

TEST_F(AudioStreamTest, AScriptedOpenFailureOpensNothing)
{
    OdScript_FailStreamOpen(-77);
    EXPECT_EQ(Open(), -77);
    EXPECT_EQ(stream_, nullptr);
    EXPECT_EQ(OdScript_StreamsOpened(), 0);
    OdScript_FailStreamOpen(0);
    ASSERT_EQ(Open(), 0);
    OdAudioStream_Close(stream_);
}

TEST_F(AudioStreamTest, AnOpenTheHostCannotServeIsRefused)
{
    EXPECT_EQ(OdAudioStream_OpenBuffers(&stream_, ctx_, 8, 0, 0, 2, &buffer_, 1, 0), ODL_STREAM_BAD_ARGUMENT);
    EXPECT_EQ(OdAudioStream_OpenBuffers(&stream_, ctx_, 16, 0, 0, 2, &buffer_, 2, 0), ODL_STREAM_BAD_ARGUMENT);
    EXPECT_EQ(OdAudioStream_OpenBuffers(&stream_, ctx_, 16, 0, 0, 7, &buffer_, 1, 0), ODL_STREAM_BAD_ARGUMENT);
    EXPECT_EQ(OdAudioStream_OpenBuffers(&stream_, ctx_, 16, 0, 0, 2, nullptr, 1, 0), ODL_STREAM_BAD_ARGUMENT);
    EditContext foreign{};
    EXPECT_EQ(OdAudioStream_OpenBuffers(&stream_, &foreign, 16, 0, 0, 2, &buffer_, 1, 0), ODL_STREAM_NO_SOUND);
    EXPECT_EQ(OdScript_StreamsOpened(), 0);
}

TEST_F(AudioStreamTest, TheNthReadOrWriteFailsOrComesBackShortAsStaged)
{
    OdScript_FailStreamRead(2, -9);
    OdScript_ShortStreamWrite(1, 10);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Read(50), 50);
    EXPECT_EQ(Read(50), 0);
    EXPECT_EQ(result_, -9);
    EXPECT_EQ(Position(), 50);
    EXPECT_EQ(Read(50), 50);
    EXPECT_EQ(result_, 0);

    EXPECT_EQ(Write(50), 10);
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(Position(), 110);
    EXPECT_EQ(Write(50), 50);

    OdScript_ShortStreamRead(4, 3);
    OdScript_FailStreamWrite(3, -8);
    EXPECT_EQ(Read(50), 3);
    EXPECT_EQ(Write(50), 0);
    EXPECT_EQ(result_, -8);
    OdAudioStream_Close(stream_);
}

TEST_F(AudioStreamTest, AReadOnlyStreamRefusesWrites)
{
    ASSERT_EQ(OdAudioStream_OpenBuffers(&stream_, ctx_, 16, 0, 0, ODL_STREAM_MODE_READ, &buffer_, 1, 0), 0);
    EXPECT_EQ(Read(10), 10);
    EXPECT_EQ(OdAudioStream_Seek(stream_, 0, 0, nullptr), 0);
    Frames()[0] = -5;
    EXPECT_EQ(Write(10), 0);
    EXPECT_EQ(result_, ODL_STREAM_READ_ONLY);
    EXPECT_EQ(OdHostSound_GetSample(sound_, 0, 0), 1);
    OdAudioStream_Close(stream_);
}

TEST_F(AudioStreamTest, AStreamOutlivingItsSoundFailsButCloses)
{
    OdHostSound* doomed = OdHostSound_Create(1, 44100, 100, nullptr);
    ASSERT_EQ(OdAudioStream_OpenBuffers(&stream_, OdHostSound_Context(doomed), 16, 0, 0, 2, &buffer_, 1, 0), 0);
    OdHostSound_Destroy(doomed);
    EXPECT_EQ(Read(10), 0);
    EXPECT_EQ(result_, ODL_STREAM_NO_SOUND);
    EXPECT_EQ(OdAudioStream_Close(stream_), 0);
    EXPECT_EQ(OdScript_StreamsOpened(), OdScript_StreamsClosed());
}

TEST_F(AudioStreamTest, EveryCallIsLogged)
{
    ASSERT_EQ(Open(), 0);
    OdAudioStream_GetMetric(stream_, 2);
    OdAudioStream_Seek(stream_, 20, 0, nullptr);
    Read(30);
    OdAudioStream_Close(stream_);

    const struct {
        int32_t kind, position, frames, done;
    } expected[] = {{ODL_STREAM_OPEN, 0, 0, 0},
                    {ODL_STREAM_METRIC, 0, 2, ODL_DEFAULT_STREAM_BLOCK_FRAMES},
                    {ODL_STREAM_SEEK, 0, 20, 20},
                    {ODL_STREAM_READ, 20, 30, 30},
                    {ODL_STREAM_CLOSE, 50, 0, 0}};
    ASSERT_EQ(OdScript_StreamCallCount(), 5);
    for (int32_t k = 0; k < 5; ++k) {
        OdStreamCall call{};
        ASSERT_EQ(OdScript_StreamCallAt(k, &call), 0);
        EXPECT_EQ(call.kind, expected[k].kind) << k;
        EXPECT_EQ(call.stream, stream_) << k;
        EXPECT_EQ(call.position, expected[k].position) << k;
        EXPECT_EQ(call.frames, expected[k].frames) << k;
        EXPECT_EQ(call.done, expected[k].done) << k;
        EXPECT_EQ(call.result, 0) << k;
    }
}

}  // namespace
