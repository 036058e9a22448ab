// Recording undo data before a process changes samples, for every answer the host can give.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "host_fixture.h"
#include "glue/undo.h"

namespace {

class PrepareUndoTest : public HostFixture {
protected:
    int32_t Prepare(EditContext* ctx, int32_t first, int32_t count)
    {
        return PrepareUndo(&progress, "Test EQ", ctx, first, count, 2);
    }

    bool HadPhase(const char* title)
    {
        for (int32_t i = 0; i < OdUiScript_ProgressPhaseCount(); ++i) {
            OdUiProgressPhase phase{};
            if (OdUiScript_GetProgressPhase(i, &phase) && phase.hasTitle && strcmp(phase.title, title) == 0)
                return true;
        }
        return false;
    }

    ProgressRecord progress{};
};

TEST_F(PrepareUndoTest, RecordsACopyOfTheSelectionAndNamesIt)
{
    EditContext* ctx = MakeSound(2, 1000);
    EXPECT_EQ(Prepare(ctx, 100, 300), 1);
    EXPECT_EQ(OdScript_LastCheckUndoSamples(), 600);

    ASSERT_EQ(OdScript_UndoCallCount(), 3);
    OdUndoCall calls[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(OdScript_UndoCallAt(i, &calls[i]), 0);
    EXPECT_EQ(calls[0].operation, 1);
    EXPECT_EQ(calls[0].firstArgument, 0);
    EXPECT_FALSE(calls[0].hadCallback);
    EXPECT_EQ(calls[1].operation, 0);
    EXPECT_FALSE(calls[1].hadCallback);
    EXPECT_EQ(calls[2].operation, 2);
    EXPECT_EQ(calls[2].first, 200);
    EXPECT_EQ(calls[2].count, 600);
    EXPECT_EQ(calls[2].firstArgument, 200);
    EXPECT_TRUE(calls[2].hadCallback);

    ASSERT_EQ(OdScript_UndoEntryCount(), 1);
    OdUndoEntry entry{};
    ASSERT_EQ(OdScript_UndoEntryAt(0, &entry), 0);
    EXPECT_EQ(entry.first, 200);
    ASSERT_EQ(entry.count, 600);
    EXPECT_EQ(entry.samples[0], 300);  // sample 200 of the fixture holds 100 + 200
    EXPECT_EQ(entry.samples[599], 899);
    EXPECT_STREQ(entry.text, "Test EQ");
    EXPECT_STREQ(OdScript_UndoText(), "Test EQ");

    EXPECT_TRUE(HadPhase("Creating Undo"));
    EXPECT_EQ(UndoProgressSlot(), nullptr);
}

TEST_F(PrepareUndoTest, MonoCountsFramesAsSamples)
{
    EditContext* ctx = MakeSound(1, 500);
    EXPECT_EQ(Prepare(ctx, 10, 20), 1);
    OdUndoCall call{};
    ASSERT_EQ(OdScript_UndoCallAt(2, &call), 0);
    EXPECT_EQ(call.first, 10);
    EXPECT_EQ(call.count, 20);
}

TEST_F(PrepareUndoTest, CheckAnswersDecideWithoutAnyUndoCall)
{
    struct Case {
        int32_t answer, result;
    } cases[] = {{1, 1}, {2, 0}};
    for (const Case& c : cases) {
        OdScript_Reset();
        OdUiScript_Reset();
        EditContext* ctx = MakeSound(2, 100);
        OdScript_SetCheckUndoAnswer(c.answer);
        EXPECT_EQ(Prepare(ctx, 0, 100), c.result) << "answer " << c.answer;
        EXPECT_EQ(OdScript_UndoCallCount(), 0);
        EXPECT_EQ(OdScript_UndoTextCount(), 0);
        EXPECT_EQ(OdUiScript_ProgressPhaseCount(), 0);
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
}

TEST_F(PrepareUndoTest, AFailedCopyGoesOnWithoutUndoUnlessTheHostSaysAbandon)
{
    struct Case {
        int32_t handleAnswer, result;
    } cases[] = {{0, 1}, {1, 1}, {3, 1}, {2, 0}};
    for (const Case& c : cases) {
        OdScript_Reset();
        OdUiScript_Reset();
        EditContext* ctx = MakeSound(2, 100);
        OdScript_FailUndoCopy(-7);
        OdScript_SetHandleUndoErrorAnswer(c.handleAnswer);
        EXPECT_EQ(Prepare(ctx, 0, 100), c.result) << "HandleUndoError answer " << c.handleAnswer;
        EXPECT_EQ(OdScript_HandleUndoErrorCount(), 1);
        EXPECT_EQ(OdScript_LastUndoFailure(), -7);
        EXPECT_EQ(OdScript_UndoTextCount(), 0);
        EXPECT_EQ(UndoProgressSlot(), nullptr);
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
}

TEST_F(PrepareUndoTest, ACancelledCopyIsDecidedByWhatTheHostThenAnswers)
{
    EditContext* ctx = MakeSound(2, 50000);
    OdScript_SetUndoChunk(1000);
    OdUiScript_CancelProgressAt(3);
    OdScript_SetHandleUndoErrorAnswer(2);
    EXPECT_EQ(Prepare(ctx, 0, 50000), 0);
    EXPECT_EQ(OdScript_LastUndoFailure(), ODL_UNDO_CANCELLED);
    EXPECT_EQ(OdScript_UndoTextCount(), 0);
    EXPECT_EQ(OdUiScript_ProgressUpdateCount(), 3);
}

TEST_F(PrepareUndoTest, UndoCallbackDrivesTheSlotsRecord)
{
    // Code 0 restarts the phase with n + 1 steps; code 1 advances from the position word.
    EditContext* ctx = MakeSound(1, 10);
    (void)ctx;
    OdScript_SetUndoChunk(2);
    ASSERT_EQ(Prepare(ctx, 0, 10), 1);
    ASSERT_GE(OdUiScript_ProgressPhaseCount(), 2);
    OdUiProgressPhase undoPhase{}, restarted{};
    ASSERT_TRUE(OdUiScript_GetProgressPhase(0, &undoPhase));
    ASSERT_TRUE(OdUiScript_GetProgressPhase(1, &restarted));
    EXPECT_STREQ(undoPhase.title, "Creating Undo");
    EXPECT_EQ(undoPhase.total, 0);
    EXPECT_FALSE(restarted.hasTitle);
    EXPECT_GT(restarted.total, 1);
    std::vector<int32_t> positions(64);
    int32_t n = OdUiScript_GetProgressPositions(1, positions.data(), 64);
    ASSERT_GT(n, 0);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(positions[i], i + 1) << "update " << i;
}

// A copy of exactly two chunks: the host announces the last chunk's index, 1, so the phase
// restarts with two steps and advances to 1 and 2, ending full.
TEST_F(PrepareUndoTest, ACopyOfExactlyTwoChunksShowsTwoSteps)
{
    EditContext* ctx = MakeSound(2, 5);
    OdScript_SetUndoChunk(5);
    ASSERT_EQ(Prepare(ctx, 0, 5), 1);
    ASSERT_EQ(OdUiScript_ProgressPhaseCount(), 2);
    OdUiProgressPhase restarted{};
    ASSERT_TRUE(OdUiScript_GetProgressPhase(1, &restarted));
    EXPECT_FALSE(restarted.hasTitle);
    EXPECT_EQ(restarted.total, 2);
    std::vector<int32_t> positions(8);
    ASSERT_EQ(OdUiScript_GetProgressPositions(1, positions.data(), 8), 2);
    EXPECT_EQ(positions[0], 1);
    EXPECT_EQ(positions[1], 2);
    EXPECT_EQ(OdScript_UndoEntryCount(), 1);
}

TEST_F(PrepareUndoTest, OtherCallbackCodesGoOn)
{
    EXPECT_EQ(UndoProgress(5, 0), 1);
    EXPECT_EQ(UndoProgress(-1, 0), 1);
}

}  // namespace
