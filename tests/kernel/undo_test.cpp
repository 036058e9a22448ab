// Undo: the host's answers, the recorded requests and real copies that restore a sound.
#include <vector>

#include "kernel_fixture.h"

namespace {

struct ProgressCall {
    int32_t code;
    int32_t n;
};

std::vector<ProgressCall> gProgressCalls;
int32_t gStopAtCall = -1;  // index of the callback call that answers 0

int32_t ODLAPI RecordProgress(int32_t code, int32_t n)
{
    gProgressCalls.push_back({code, n});
    return static_cast<int32_t>(gProgressCalls.size()) - 1 == gStopAtCall ? 0 : 1;
}

class UndoTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        gProgressCalls.clear();
        gStopAtCall = -1;
        sound_ = MakeRamp(2, 10);
        ctx_ = OdHostSound_Context(sound_);
    }

    // The three calls with which a process records undo for `frames` frames from `firstFrame`.
    int32_t RecordUndo(int32_t firstFrame, int32_t frames)
    {
        UndoRequest request{1, 0, 0};
        AddUndoOperation(ctx_, &request, 0, nullptr);
        request.operation = 0;
        AddUndoOperation(ctx_, &request, 0, nullptr);
        request = UndoRequest{2, firstFrame * 2, frames * 2};
        return AddUndoOperation(ctx_, &request, firstFrame * 2, RecordProgress);
    }

    OdHostSound* sound_ = nullptr;
    EditContext* ctx_ = nullptr;
};

TEST_F(UndoTest, TheHostAnswersAsScripted)
{
    EXPECT_EQ(CheckUndoOK(ctx_, 20), 0);
    OdScript_SetCheckUndoAnswer(2);
    EXPECT_EQ(CheckUndoOK(ctx_, 8), 2);
    EXPECT_EQ(OdScript_CheckUndoCount(), 2);
    EXPECT_EQ(OdScript_LastCheckUndoSamples(), 8);

    EXPECT_EQ(HandleUndoError(ctx_, -30), 0);
    OdScript_SetHandleUndoErrorAnswer(2);
    EXPECT_EQ(HandleUndoError(ctx_, -31), 2);
    EXPECT_EQ(OdScript_HandleUndoErrorCount(), 2);
    EXPECT_EQ(OdScript_LastUndoFailure(), -31);

    OdScript_Reset();
    EXPECT_EQ(CheckUndoOK(ctx_, 1), 0);
    EXPECT_EQ(HandleUndoError(ctx_, -1), 0);
}

TEST_F(UndoTest, TheCopyHoldsTheRequestedSamplesAndEveryRequestIsRecorded)
{
    ASSERT_EQ(RecordUndo(3, 4), 0);

    ASSERT_EQ(OdScript_UndoCallCount(), 3);
    OdUndoCall call{};
    ASSERT_EQ(OdScript_UndoCallAt(0, &call), 0);
    EXPECT_EQ(call.operation, 1);
    EXPECT_EQ(call.hadCallback, 0);
    ASSERT_EQ(OdScript_UndoCallAt(1, &call), 0);
    EXPECT_EQ(call.operation, 0);
    ASSERT_EQ(OdScript_UndoCallAt(2, &call), 0);
    EXPECT_EQ(call.context, ctx_);
    EXPECT_EQ(call.operation, 2);
    EXPECT_EQ(call.first, 6);
    EXPECT_EQ(call.count, 8);
    EXPECT_EQ(call.firstArgument, 6);
    EXPECT_EQ(call.hadCallback, 1);
    EXPECT_EQ(call.result, 0);

    ASSERT_EQ(OdScript_UndoEntryCount(), 1);
    OdUndoEntry entry{};
    ASSERT_EQ(OdScript_UndoEntryAt(0, &entry), 0);
    EXPECT_EQ(entry.sound, sound_);
    EXPECT_EQ(entry.first, 6);
    ASSERT_EQ(entry.count, 8);
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_EQ(entry.samples[k], 7 + k);
    EXPECT_STREQ(entry.text, "");
}

// The callback hears the index of the last chunk (code 0), then each chunk's index as it is
// done (code 1): a part chunk at the end counts, an exact multiple adds none.
TEST_F(UndoTest, ProgressAnnouncesTheChunksThenReportsEach)
{
    struct Case {
        int32_t frames;  // of the stereo sound: samples are twice as many
        int32_t chunks;
    } cases[] = {{5, 3}, {4, 2}, {2, 1}};  // 10 samples: 4, 4 and 2; 8: exactly two; 4: one
    for (const Case& c : cases) {
        gProgressCalls.clear();
        OdScript_Reset();
        OdScript_SetUndoChunk(4);
        ASSERT_EQ(RecordUndo(0, c.frames), 0);
        ASSERT_EQ(gProgressCalls.size(), static_cast<size_t>(c.chunks + 1)) << c.frames << " frames";
        EXPECT_EQ(gProgressCalls[0].code, 0);
        EXPECT_EQ(gProgressCalls[0].n, c.chunks - 1);
        for (int32_t k = 1; k <= c.chunks; ++k) {
            EXPECT_EQ(gProgressCalls[k].code, 1);
            EXPECT_EQ(gProgressCalls[k].n, k - 1);
        }
        OdUndoEntry entry{};
        ASSERT_EQ(OdScript_UndoEntryAt(0, &entry), 0);
        ASSERT_EQ(entry.count, 2 * c.frames);
        EXPECT_EQ(entry.samples[2 * c.frames - 1], 2 * c.frames);
    }
}

TEST_F(UndoTest, ACancelledCopyFailsAndLeavesNoEntry)
{
    OdScript_SetUndoChunk(4);
    gStopAtCall = 2;  // the second chunk's report
    EXPECT_EQ(RecordUndo(0, 5), ODL_UNDO_CANCELLED);
    EXPECT_EQ(gProgressCalls.size(), 3u);
    EXPECT_EQ(OdScript_UndoEntryCount(), 0);
    OdUndoCall call{};
    ASSERT_EQ(OdScript_UndoCallAt(2, &call), 0);
    EXPECT_EQ(call.result, ODL_UNDO_CANCELLED);
}

TEST_F(UndoTest, AScriptedFailureComesBeforeAnyProgress)
{
    OdScript_FailUndoCopy(-5);
    EXPECT_EQ(RecordUndo(0, 5), -5);
    EXPECT_TRUE(gProgressCalls.empty());
    EXPECT_EQ(OdScript_UndoEntryCount(), 0);
    OdUndoCall call{};
    ASSERT_EQ(OdScript_UndoCallAt(0, &call), 0);
    EXPECT_EQ(call.result, 0);  // opening the entry does not fail

    OdScript_FailUndoCopy(0);
    EXPECT_EQ(RecordUndo(0, 5), 0);
}

TEST_F(UndoTest, ACopyOutsideTheSoundIsRefused)
{
    EXPECT_EQ(RecordUndo(8, 3), ODL_UNDO_BAD_RANGE);
    EXPECT_EQ(RecordUndo(-1, 1), ODL_UNDO_BAD_RANGE);
    EditContext foreign{};
    UndoRequest request{2, 0, 1};
    EXPECT_EQ(AddUndoOperation(&foreign, &request, 0, nullptr), ODL_UNDO_NO_SOUND);
    EXPECT_EQ(OdScript_UndoEntryCount(), 0);
}

TEST_F(UndoTest, ACopyWithoutCallbackNeedsNoProgress)
{
    UndoRequest request{2, 0, 20};
    EXPECT_EQ(AddUndoOperation(ctx_, &request, 0, nullptr), 0);
    EXPECT_EQ(OdScript_UndoEntryCount(), 1);
}

TEST_F(UndoTest, RestoringPutsTheCopiedSamplesBack)
{
    ASSERT_EQ(RecordUndo(2, 3), 0);
    for (int32_t frame = 0; frame < 10; ++frame)
        OdHostSound_SetSample(sound_, frame, 1, -1);
    ASSERT_EQ(OdScript_RestoreUndo(0), 0);
    for (int32_t frame = 0; frame < 10; ++frame) {
        const bool copied = frame >= 2 && frame < 5;
        EXPECT_EQ(OdHostSound_GetSample(sound_, frame, 1), copied ? 2 * frame + 2 : -1) << frame;
        EXPECT_EQ(OdHostSound_GetSample(sound_, frame, 0), 2 * frame + 1) << frame;
    }
    EXPECT_EQ(OdScript_RestoreUndo(1), -1);
}

TEST_F(UndoTest, AnEntryOfADestroyedSoundCannotBeRestored)
{
    OdHostSound* other = OdHostSound_Create(1, 44100, 4, nullptr);
    UndoRequest request{2, 0, 4};
    ASSERT_EQ(AddUndoOperation(OdHostSound_Context(other), &request, 0, nullptr), 0);
    OdHostSound_Destroy(other);
    OdUndoEntry entry{};
    ASSERT_EQ(OdScript_UndoEntryAt(0, &entry), 0);
    EXPECT_EQ(entry.sound, nullptr);
    EXPECT_EQ(entry.count, 0) << "the copy of a destroyed sound is kept";
    EXPECT_EQ(OdScript_RestoreUndo(0), -1);
    EXPECT_EQ(OdScript_SwapUndo(0), -1);
}

// A swap puts the copy back and keeps what it replaced, which the next swap puts back again:
// undo and redo with one copy. Long enough to take several steps.
TEST_F(UndoTest, SwappingTakesTheChangeBackAndForth)
{
    const int32_t frames = 700000;
    OdHostSound* sound = MakeRamp(2, frames);
    EditContext* ctx = OdHostSound_Context(sound);
    const int32_t first = 1001, count = 2 * frames - 2003;
    UndoRequest request{2, first, count};
    ASSERT_EQ(AddUndoOperation(ctx, &request, first, nullptr), 0);
    const auto changed = [](int32_t k) { return static_cast<int16_t>(3 * k - 5); };
    for (int32_t k = first; k < first + count; ++k)
        OdHostSound_SetSample(sound, k / 2, k % 2, changed(k));

    const auto expectEverySample = [&](bool undone) {
        for (int32_t k = 0; k < 2 * frames; ++k) {
            const bool inside = k >= first && k < first + count;
            const int16_t expected = inside && !undone ? changed(k) : static_cast<int16_t>(k + 1);
            ASSERT_EQ(OdHostSound_GetSample(sound, k / 2, k % 2), expected) << "sample " << k;
        }
    };
    ASSERT_EQ(OdScript_SwapUndo(0), 0);
    expectEverySample(true);
    ASSERT_EQ(OdScript_SwapUndo(0), 0);
    expectEverySample(false);
    EXPECT_EQ(OdScript_SwapUndo(1), -1);
}

// A disk that fails part way through a swap: the steps already swapped go back, so that the
// sound and its copy are as before and the swap can be tried again; only a disk that fails the
// way back too leaves them partly swapped. Three steps of 2^19 samples, two writes each (sound,
// then copy); a failing write puts half its samples.
TEST_F(UndoTest, AFailedSwapLeavesTheSoundAndItsCopyAsTheyWere)
{
    struct Case {
        int32_t nth, failing, answer;
    };
    const Case cases[] = {
        {1, 1, -1},   // the sound's first step
        {2, 1, -1},   // the copy's first step
        {5, 1, -1},   // the sound's last step, two swapped before it
        {6, 1, -1},   // the copy's last step
        {4, -1, -2},  // and every write after it: nothing can be put back
    };
    const int32_t frames = 700000;
    for (const bool onDisk : {false, true}) {
        OdScript_SetStoreLimits(onDisk ? 1 : 0, 0);
        OdHostSound* sound = MakeRamp(2, frames);
        EditContext* ctx = OdHostSound_Context(sound);
        UndoRequest request{2, 0, 2 * frames};
        ASSERT_EQ(AddUndoOperation(ctx, &request, 0, nullptr), 0);
        const auto changed = [](int32_t k) { return static_cast<int16_t>(3 * k - 5); };
        for (int32_t k = 0; k < 2 * frames; ++k)
            OdHostSound_SetSample(sound, k / 2, k % 2, changed(k));
        const int32_t entry = OdScript_UndoEntryCount() - 1;
        const auto samplesAsBefore = [&]() {
            for (int32_t k = 0; k < 2 * frames; ++k) {
                if (OdHostSound_GetSample(sound, k / 2, k % 2) != changed(k))
                    return false;
            }
            return true;
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (onDisk ? "on disk" : "in memory") << ", write " << c.nth);
            OdScript_FailStoreWrites(c.nth, c.failing);
            EXPECT_EQ(OdScript_SwapUndo(entry), c.answer);
            OdScript_FailStoreWrites(0, 0);
            if (c.answer == -2) {
                EXPECT_FALSE(samplesAsBefore()) << "a disk that fails on the way back cannot be put right";
                continue;
            }
            EXPECT_TRUE(samplesAsBefore());
            // The copy is untouched too: the swap, tried again on a sound disk, undoes it all.
            ASSERT_EQ(OdScript_SwapUndo(entry), 0);
            for (int32_t k = 0; k < 2 * frames; k += 997)
                ASSERT_EQ(OdHostSound_GetSample(sound, k / 2, k % 2), static_cast<int16_t>(k + 1)) << k;
            ASSERT_EQ(OdScript_SwapUndo(entry), 0);
            EXPECT_TRUE(samplesAsBefore());
        }
    }
}

// A history that drops a step lets its copy go: the entry stays, empty, and restores nothing.
TEST_F(UndoTest, AReleasedCopyIsGone)
{
    ASSERT_EQ(RecordUndo(2, 3), 0);
    OdScript_ReleaseUndo(0);
    OdScript_ReleaseUndo(5);
    OdUndoEntry entry{};
    ASSERT_EQ(OdScript_UndoEntryInfoAt(0, &entry), 0);
    EXPECT_EQ(entry.sound, nullptr);
    EXPECT_EQ(entry.count, 0);
    EXPECT_EQ(entry.samples, nullptr);
    EXPECT_EQ(OdScript_RestoreUndo(0), -1);
    EXPECT_EQ(OdScript_SwapUndo(0), -1);
}

TEST_F(UndoTest, TheUndoTextNamesTheNewestEntryOfTheSound)
{
    OdHostSound* other = MakeRamp(1, 4);
    ASSERT_EQ(RecordUndo(0, 1), 0);
    UndoRequest request{2, 0, 4};
    ASSERT_EQ(AddUndoOperation(OdHostSound_Context(other), &request, 0, nullptr), 0);
    OdSetUndoText(ctx_, "Paragraphic EQ");

    EXPECT_EQ(OdScript_UndoTextCount(), 1);
    EXPECT_STREQ(OdScript_UndoText(), "Paragraphic EQ");
    OdUndoEntry entry{};
    ASSERT_EQ(OdScript_UndoEntryAt(0, &entry), 0);
    EXPECT_STREQ(entry.text, "Paragraphic EQ");
    ASSERT_EQ(OdScript_UndoEntryAt(1, &entry), 0);
    EXPECT_STREQ(entry.text, "");
}

}  // namespace
