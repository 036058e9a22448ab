// The progress display: cancels from the script and from Ctrl-C, the position word, and the
// readback of phases and sessions.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <string>
#include <vector>

#include "odl_ui_script.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OdUiScript_Reset();
        OdUi_SetProgressBarMode(OD_PROGRESS_BAR_NEVER);
        memset(&record, 0, sizeof record);
    }
    void TearDown() override { OdUi_SetProgressBarMode(OD_PROGRESS_BAR_AUTO); }

    OdUiProgressPhase Phase(int32_t index)
    {
        OdUiProgressPhase phase = {};
        EXPECT_TRUE(OdUiScript_GetProgressPhase(index, &phase));
        return phase;
    }
    std::vector<int32_t> Positions(int32_t index)
    {
        std::vector<int32_t> positions(OdUiScript_GetProgressPositions(index, nullptr, 0));
        OdUiScript_GetProgressPositions(index, positions.data(), static_cast<int32_t>(positions.size()));
        return positions;
    }

    ProgressRecord record;
};

TEST_F(ProgressTest, CancelAtTheKthUpdateCountsAcrossPhases)
{
    OdUiScript_CancelProgressAt(5);
    ProgressPrepare(nullptr, &record, 0, 0, 0);
    ProgressInitEx(0, &record, "Creating Undo", 3);
    for (int32_t p = 1; p <= 3; ++p)
        EXPECT_EQ(ProgressUpdateEx(&record, 0, p, 1), 1);
    ProgressEnd(&record);

    ProgressInitEx(0, &record, "Filtering", 1000);
    EXPECT_EQ(record.lastPosition, 0) << "a new phase starts at 0";
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 250, 1), 1);
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 500, 1), 0) << "the fifth update is cancelled";
    EXPECT_EQ(record.lastPosition, 500);
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 750, 1), 1) << "a cancel answers one update";
    ProgressEnd(&record);
    ProgressUnprepare(&record);

    EXPECT_EQ(OdUiScript_ProgressUpdateCount(), 6);
    EXPECT_FALSE(Phase(0).cancelled);
    EXPECT_TRUE(Phase(1).cancelled);
}

TEST_F(ProgressTest, ResetRestartsTheCountAndDropsScheduledCancels)
{
    OdUiScript_CancelProgressAt(2);
    ProgressInitEx(0, &record, "Filtering", 10);
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 1, 1), 1);
    OdUiScript_Reset();
    OdUiScript_CancelProgressAt(1);
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 2, 1), 0) << "counted from the reset";
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 3, 1), 1);
    ProgressEnd(&record);
}

TEST_F(ProgressTest, PhasesAndSessionsReadBack)
{
    HWND owner = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));
    ProgressPrepare(owner, &record, 0, 0, 18);
    ProgressInitEx(0, &record, "Creating Undo", 0);
    ProgressInitEx(0, &record, nullptr, 4);  // the undo callback restarts the phase untitled
    ProgressUpdateEx(&record, 0, 1, 1);
    ProgressUpdateEx(&record, 0, 2, 1);
    ProgressEnd(&record);
    ProgressInitEx(0, &record, "Designing", 100);
    ProgressUpdateEx(&record, 0, 40, 1);
    ProgressUnprepare(&record);  // without ProgressEnd

    ASSERT_EQ(OdUiScript_ProgressPhaseCount(), 3);
    const OdUiProgressPhase undo = Phase(0);
    EXPECT_TRUE(undo.hasTitle);
    EXPECT_STREQ(undo.title, "Creating Undo");
    EXPECT_EQ(undo.total, 0);
    EXPECT_EQ(undo.positionCount, 0);
    EXPECT_FALSE(undo.ended);
    const OdUiProgressPhase restarted = Phase(1);
    EXPECT_FALSE(restarted.hasTitle);
    EXPECT_EQ(restarted.total, 4);
    EXPECT_TRUE(restarted.ended);
    EXPECT_EQ(restarted.record, &record);
    EXPECT_EQ(Positions(1), (std::vector<int32_t>{1, 2}));
    EXPECT_STREQ(Phase(2).title, "Designing");
    EXPECT_EQ(Positions(2), (std::vector<int32_t>{40}));
    EXPECT_FALSE(Phase(2).ended);
    OdUiProgressPhase none;
    EXPECT_FALSE(OdUiScript_GetProgressPhase(3, &none));

    ASSERT_EQ(OdUiScript_ProgressSessionEventCount(), 2);
    OdUiProgressSessionEvent prepare = {}, unprepare = {};
    ASSERT_TRUE(OdUiScript_GetProgressSessionEvent(0, &prepare));
    ASSERT_TRUE(OdUiScript_GetProgressSessionEvent(1, &unprepare));
    EXPECT_EQ(prepare.kind, OD_PROGRESS_PREPARE);
    EXPECT_EQ(prepare.owner, owner);
    EXPECT_EQ(prepare.flags, 18);
    EXPECT_EQ(prepare.record, &record);
    EXPECT_EQ(unprepare.kind, OD_PROGRESS_UNPREPARE);
    EXPECT_EQ(unprepare.record, &record);
}

TEST_F(ProgressTest, BarGoesToStandardErrorOnlyWhenWanted)
{
    // Captured, standard error is a file: the automatic mode stays silent.
    OdUi_SetProgressBarMode(OD_PROGRESS_BAR_AUTO);
    testing::internal::CaptureStderr();
    ProgressInitEx(0, &record, "Filtering", 200);
    ProgressUpdateEx(&record, 0, 100, 1);
    ProgressEnd(&record);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    OdUi_SetProgressBarMode(OD_PROGRESS_BAR_ALWAYS);
    testing::internal::CaptureStderr();
    ProgressInitEx(0, &record, "Filtering", 200);
    ProgressUpdateEx(&record, 0, 100, 1);
    ProgressUpdateEx(&record, 0, 101, 1);  // the same percentage is not drawn again
    ProgressUpdateEx(&record, 0, 200, 1);
    ProgressEnd(&record);
    const std::string bar = testing::internal::GetCapturedStderr();
    EXPECT_NE(bar.find("Filtering"), std::string::npos) << bar;
    EXPECT_NE(bar.find(" 50%"), std::string::npos) << bar;
    EXPECT_NE(bar.find("100%"), std::string::npos) << bar;
    EXPECT_EQ(bar.find(" 50%"), bar.rfind(" 50%")) << bar;
    EXPECT_EQ(bar.back(), '\n');
}

#if !defined(_WIN32)

int gTestInterrupts = 0;
void CountTestInterrupt(int)
{
    ++gTestInterrupts;
}

TEST_F(ProgressTest, CtrlCCancelsTheNextUpdateWhileAPhaseRuns)
{
    struct sigaction mine = {}, previous = {};
    mine.sa_handler = CountTestInterrupt;
    sigemptyset(&mine.sa_mask);
    sigaction(SIGINT, &mine, &previous);

    ProgressPrepare(nullptr, &record, 0, 0, 0);
    ProgressInitEx(0, &record, "Filtering", 100);
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 10, 1), 1);
    raise(SIGINT);
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 20, 1), 0);
    EXPECT_EQ(record.lastPosition, 20);
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 30, 1), 1);
    EXPECT_EQ(gTestInterrupts, 0) << "the display took the interrupt";
    ProgressEnd(&record);

    raise(SIGINT);  // between phases Ctrl-C has its old meaning again
    EXPECT_EQ(gTestInterrupts, 1);
    ProgressInitEx(0, &record, "Filtering", 100);
    EXPECT_EQ(ProgressUpdateEx(&record, 0, 10, 1), 1) << "an interrupt outside a phase cancels nothing";
    ProgressEnd(&record);
    ProgressUnprepare(&record);
    sigaction(SIGINT, &previous, nullptr);
}

#endif

}  // namespace
