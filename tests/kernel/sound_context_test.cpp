// The EditContext the host builds for a sound: its fields, its cache window and its preview.
#include <string.h>

#include "abi/sample_access.h"
#include "kernel_fixture.h"

namespace {

using SoundContextTest = KernelTest;

uint8_t* SoundBytes(OdHostSound* sound)
{
    return reinterpret_cast<uint8_t*>(OdHostSound_Data(sound));
}

int16_t CachedSample(const EditContext* ctx, int32_t bytePosition)
{
    int16_t value;
    memcpy(&value, ctx->cacheData + (bytePosition - ctx->cacheFirst), sizeof value);
    return value;
}

TEST_F(SoundContextTest, AStereoSoundsContextDescribesItWhole)
{
    OdHostSound* sound = MakeRamp(2, 100);
    ASSERT_NE(sound, nullptr);
    const EditContext* ctx = OdHostSound_Context(sound);
    EXPECT_EQ(ctx->sampleRate, 44100u);
    EXPECT_EQ(ctx->channelCount, 2u);
    EXPECT_EQ(ctx->channelSelect, 2u);
    EXPECT_EQ(ctx->selStart, 0);
    EXPECT_EQ(ctx->selEnd, 99);
    EXPECT_EQ(ctx->callFlags, 0u);
    EXPECT_EQ(ctx->resultFlags, 0u);
    EXPECT_EQ(ctx->window, nullptr);
    EXPECT_EQ(ctx->cacheData, SoundBytes(sound));
    EXPECT_EQ(ctx->cacheFirst, 0);
    EXPECT_EQ(ctx->cacheLast, 4 * 99 + 2);
    EXPECT_EQ(ctx->cacheDirty, 0);
    EXPECT_EQ(OdHostSound_FromContext(ctx), sound);
    EXPECT_EQ(OdHostSound_HostBytesUntouched(ctx), 1);
}

TEST_F(SoundContextTest, AMonoSoundSelectsItsOnlyChannel)
{
    OdHostSound* sound = Keep(OdHostSound_Create(1, 8000, 10, nullptr));
    ASSERT_NE(sound, nullptr);
    const EditContext* ctx = OdHostSound_Context(sound);
    EXPECT_EQ(ctx->channelCount, 1u);
    EXPECT_EQ(ctx->channelSelect, 0u);
    EXPECT_EQ(ctx->cacheLast, 18);
    for (int32_t frame = 0; frame < 10; ++frame)
        EXPECT_EQ(OdHostSound_GetSample(sound, frame, 0), 0);
}

TEST_F(SoundContextTest, AnEmptySoundHasAnEmptySelection)
{
    OdHostSound* sound = Keep(OdHostSound_Create(2, 44100, 0, nullptr));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(OdHostSound_Context(sound)->selEnd - OdHostSound_Context(sound)->selStart + 1, 0);
    EXPECT_EQ(OdHostSound_Data(sound), nullptr);
}

TEST_F(SoundContextTest, SoundsTheHostCannotHaveAreRefused)
{
    EXPECT_EQ(OdHostSound_Create(0, 44100, 10, nullptr), nullptr);
    EXPECT_EQ(OdHostSound_Create(3, 44100, 10, nullptr), nullptr);
    EXPECT_EQ(OdHostSound_Create(1, 0, 10, nullptr), nullptr);
    EXPECT_EQ(OdHostSound_Create(1, 44100, -1, nullptr), nullptr);
    // 2^30 stereo frames would put sample indices past 2^31.
    EXPECT_EQ(OdHostSound_Create(2, 44100, 1 << 30, nullptr), nullptr);
}

// Every sample index k holds k + 1 (as 16 bits) up to `kept`, and 0 from there to the end.
void ExpectRampThenSilence(OdHostSound* sound, size_t kept)
{
    const size_t count = static_cast<size_t>(OdHostSound_Frames(sound)) * OdHostSound_Channels(sound);
    const int16_t* data = OdHostSound_Data(sound);
    for (size_t k = 0; k < count; ++k)
        ASSERT_EQ(data[k], k < kept ? static_cast<int16_t>(k + 1) : 0) << "sample " << k << " of " << count;
}

// A sound grows and shrinks as a file is read into it: what it held stays, what is added is
// silence, and a length given up and taken again comes back silent. Small, mapped and huge-page
// stores alike.
TEST_F(SoundContextTest, AResizedSoundKeepsItsSamplesAndAddsSilence)
{
    for (int32_t frames : {100, 100000, 1500000}) {
        OdHostSound* sound = MakeRamp(2, frames);
        ASSERT_NE(sound, nullptr);
        const size_t ramp = 2 * static_cast<size_t>(frames);
        ASSERT_EQ(OdHostSound_Resize(sound, 3 * frames), 0);
        ExpectRampThenSilence(sound, ramp);
        ASSERT_EQ(OdHostSound_Resize(sound, frames / 2), 0);
        ExpectRampThenSilence(sound, ramp / 2);
        ASSERT_EQ(OdHostSound_Resize(sound, 2 * frames), 0);
        ExpectRampThenSilence(sound, ramp / 2);

        const EditContext* ctx = OdHostSound_Context(sound);
        EXPECT_EQ(OdHostSound_Frames(sound), 2 * frames);
        EXPECT_EQ(ctx->selStart, 0);
        EXPECT_EQ(ctx->selEnd, 2 * frames - 1);
        EXPECT_EQ(ctx->cacheData, SoundBytes(sound));
        EXPECT_EQ(ctx->cacheLast, 4 * (2 * frames) - 2);
    }
}

TEST_F(SoundContextTest, AResizeTheHostCannotHaveLeavesTheSoundAsItWas)
{
    OdHostSound* sound = MakeRamp(2, 10);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(OdHostSound_Resize(sound, -1), -1);
    EXPECT_EQ(OdHostSound_Resize(sound, 1 << 30), -1);
    EXPECT_EQ(OdHostSound_Frames(sound), 10);
    ExpectRampThenSilence(sound, 20);
}

// A mono sound of 2^30 + 1000 frames: its last samples lie past the 2 GiB that 32-bit byte
// positions reach. No cache window reaches them, the plug-in's own positions for them wrap to
// negative ones that no window serves, and the sample calls serve them from the store.
TEST_F(SoundContextTest, SamplesPastTwoGibibytesGoThroughTheSampleCalls)
{
    const int32_t frames = (1 << 30) + 1000;
    OdHostSound* sound = Keep(OdHostSound_Create(1, 44100, frames, nullptr));
    ASSERT_NE(sound, nullptr) << "no room for a 2 GiB store in " << OdHostSound_StoreFolder();
    EditContext* ctx = OdHostSound_Context(sound);
    EXPECT_EQ(ctx->cacheFirst, 0);
    EXPECT_LE(ctx->cacheLast, INT32_MAX - 1);

    const int32_t past = (1 << 30) + 5;
    OdHostSound_SetSample(sound, 5, 0, 77);
    SetSampleValue16(ctx, past, 0, 1234);
    EXPECT_EQ(OdHostSound_GetSample(sound, past, 0), 1234);
    EXPECT_LT(SampleBytePosition(ctx, past, 0), 0);
    EXPECT_EQ(CachedSampleBytes(ctx, SampleBytePosition(ctx, past, 0)), nullptr);
    EXPECT_EQ(ReadSampleValue(ctx, past, 0), 1234);
    EXPECT_EQ(ReadSampleValue(ctx, 5, 0), 77);

    // A selection that starts past 2 GiB has no window; one across the line ends its window there.
    OdHostSound_SetSelection(sound, 1 << 30, frames - 1);
    OdHostSound_CacheSelection(sound);
    EXPECT_LT(ctx->cacheLast, ctx->cacheFirst);
    OdHostSound_SetSelection(sound, (1 << 30) - 100, frames - 1);
    OdHostSound_CacheSelection(sound);
    EXPECT_EQ(ctx->cacheFirst, 2 * ((1 << 30) - 100));
    EXPECT_EQ(ctx->cacheLast, INT32_MAX - 1);
}

TEST_F(SoundContextTest, TheHostSetsTheFieldsAProcessReads)
{
    OdHostSound* sound = MakeRamp(2, 50);
    const HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(0x4242));
    OdHostSound_SetSelection(sound, 10, 19);
    OdHostSound_SetChannelSelect(sound, 1);
    OdHostSound_SetCallFlags(sound, 1);
    OdHostSound_SetWindow(sound, window);
    const EditContext* ctx = OdHostSound_Context(sound);
    EXPECT_EQ(ctx->selStart, 10);
    EXPECT_EQ(ctx->selEnd, 19);
    EXPECT_EQ(ctx->channelSelect, 1u);
    EXPECT_EQ(ctx->callFlags, 1u);
    EXPECT_EQ(ctx->window, window);
    EXPECT_EQ(OdHostSound_HostBytesUntouched(ctx), 1);
}

TEST_F(SoundContextTest, AWriteIntoTheHostsBytesIsNoticed)
{
    OdHostSound* sound = MakeRamp(1, 10);
    EditContext* ctx = OdHostSound_Context(sound);
    ctx->resultFlags = 263;
    ctx->cacheDirty = 1;
    EXPECT_EQ(OdHostSound_HostBytesUntouched(ctx), 1);
    ctx->hostReserved3[7] = 1;
    EXPECT_EQ(OdHostSound_HostBytesUntouched(ctx), 0);

    EditContext foreign{};
    EXPECT_EQ(OdHostSound_HostBytesUntouched(&foreign), 0);
}

TEST_F(SoundContextTest, APlacedCacheWindowServesExactlyItsPositions)
{
    OdHostSound* sound = MakeRamp(2, 100);
    EditContext* ctx = OdHostSound_Context(sound);
    ctx->cacheDirty = 1;
    ASSERT_EQ(OdHostSound_SetCacheWindow(sound, 40, 42), 0);
    EXPECT_EQ(ctx->cacheData, SoundBytes(sound) + 40);
    EXPECT_EQ(ctx->cacheFirst, 40);
    EXPECT_EQ(ctx->cacheLast, 42);
    EXPECT_EQ(ctx->cacheDirty, 0);
    // Byte 42 is frame 10 of the second channel: sample index 21, which the ramp holds as 22.
    EXPECT_EQ(CachedSample(ctx, 42), 22);
    EXPECT_EQ(CachedSample(ctx, 40), 21);
}

TEST_F(SoundContextTest, TheCacheWindowIsTheSoundsOwnMemory)
{
    OdHostSound* sound = MakeRamp(1, 20);
    EditContext* ctx = OdHostSound_Context(sound);
    ASSERT_EQ(OdHostSound_SetCacheWindow(sound, 10, 20), 0);
    const int16_t stored = -1234;
    memcpy(ctx->cacheData + (14 - ctx->cacheFirst), &stored, sizeof stored);
    EXPECT_EQ(OdHostSound_GetSample(sound, 7, 0), -1234);
}

TEST_F(SoundContextTest, AWindowOutsideTheSoundIsRefusedAndTheOldOneKept)
{
    OdHostSound* sound = MakeRamp(1, 20);  // bytes 0..39, last sample at 38
    EditContext* ctx = OdHostSound_Context(sound);
    ASSERT_EQ(OdHostSound_SetCacheWindow(sound, 4, 10), 0);
    EXPECT_EQ(OdHostSound_SetCacheWindow(sound, -2, 10), -1);
    EXPECT_EQ(OdHostSound_SetCacheWindow(sound, 0, 40), -1);
    EXPECT_EQ(OdHostSound_SetCacheWindow(sound, 20, 16), -1);
    EXPECT_EQ(ctx->cacheFirst, 4);
    EXPECT_EQ(ctx->cacheLast, 10);
    EXPECT_EQ(OdHostSound_SetCacheWindow(sound, 0, 38), 0);
    EXPECT_EQ(OdHostSound_SetCacheWindow(sound, 20, 18), 0);  // empty, but a window
}

TEST_F(SoundContextTest, ASwitchedOffCacheServesNoPosition)
{
    OdHostSound* sound = MakeRamp(2, 20);
    const EditContext* ctx = OdHostSound_Context(sound);
    OdHostSound_CacheOff(sound);
    EXPECT_EQ(ctx->cacheData, nullptr);
    for (int32_t p = -4; p < 80; p += 2)
        EXPECT_FALSE(p - ctx->cacheFirst >= 0 && p <= ctx->cacheLast) << p;
    OdHostSound_CacheWholeSound(sound);
    EXPECT_EQ(ctx->cacheData, SoundBytes(sound));
    EXPECT_EQ(ctx->cacheLast, 78);
}

TEST_F(SoundContextTest, APreviewWorksOnACopyThatEachPreparationRenews)
{
    OdHostSound* sound = MakeRamp(2, 30);
    OdHostSound_SetSelection(sound, 5, 9);
    OdHostSound_SetChannelSelect(sound, 0);
    EditContext* preview = OdHostSound_PreparePreview(sound);
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview, OdHostSound_Context(sound));
    EXPECT_EQ(preview->selStart, 5);
    EXPECT_EQ(preview->selEnd, 9);
    EXPECT_EQ(preview->channelSelect, 0u);
    OdHostSound* previewSound = OdHostSound_FromContext(preview);
    ASSERT_EQ(previewSound, OdHostSound_Preview(sound));
    EXPECT_EQ(preview->cacheData, SoundBytes(previewSound));

    OdHostSound_SetSample(previewSound, 6, 1, -7);
    EXPECT_EQ(OdHostSound_GetSample(sound, 6, 1), 14);
    EXPECT_EQ(OdHostSound_PreparePreview(sound), preview);
    EXPECT_EQ(OdHostSound_GetSample(previewSound, 6, 1), 14);
}

TEST_F(SoundContextTest, DestroyingASoundForgetsItsContextAndPreview)
{
    OdHostSound* sound = OdHostSound_Create(1, 44100, 10, nullptr);
    ASSERT_NE(sound, nullptr);
    const EditContext* ctx = OdHostSound_Context(sound);
    const EditContext* preview = OdHostSound_PreparePreview(sound);
    OdHostSound_Destroy(sound);
    EXPECT_EQ(OdHostSound_FromContext(ctx), nullptr);
    EXPECT_EQ(OdHostSound_FromContext(preview), nullptr);
}

}  // namespace
