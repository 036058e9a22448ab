// GraphicProcess on the stand-in host: the preset request, the run, the flat-curve refusal with
// its flags, every cancel, failed allocation and undo answer, and the preview's own rule for a
// flat curve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/design_codes.h"
#include "fir/fir_outcome.h"
#include "fir_process_fixture.h"
#include "graphic/graphic_process.h"

namespace {

const char kAllZeroText[] = "All frequency bands are set to zero. No filtering will be performed on the selected data.";
const char kBassBoost[] = "2 0 15 60 15 0 0 0 0 0 0";

class GraphicProcessTest : public FirProcessFixture {
public:
    EditContext* Sound(int32_t frames = 6000, uint32_t rate = 44100)
    {
        EditContext* ctx = Remake(2, frames, rate);
        OdHostSound_SetSelection(sound_, 50, frames - 51);
        return ctx;
    }
    // A sound whose next dialog chooses a bass boost.
    EditContext* BassBoost(int32_t frames)
    {
        EditContext* ctx = Sound(frames);
        OdUiScript_PresetChooseText(kBassBoost);
        return ctx;
    }
};

TEST_F(GraphicProcessTest, AFlatCurveIsRefusedYetClosesTheRunWithFlags)
{
    EditContext* ctx = Sound();
    const std::vector<int16_t> before = Samples();
    CapturedRequest captured;
    OdUiScript_PresetOnShown(CaptureRequest, &captured);

    EXPECT_EQ(GraphicProcess(ctx), DESIGN_ALL_BANDS_ZERO);
    EXPECT_EQ(Messages(), std::vector<std::string>{kAllZeroText});
    EXPECT_EQ(ctx->resultFlags, FIR_RESULT_FLAGS);
    EXPECT_EQ(ClosingReads(ctx), 1);
    EXPECT_EQ(OdScript_CheckUndoCount(), 0);
    EXPECT_EQ(Samples(), before);

    ASSERT_TRUE(captured.seen);
    EXPECT_EQ(captured.request.dialogId, 55u);
    EXPECT_EQ(captured.request.processId, 266u);
    EXPECT_EQ(captured.request.payloadSize, 44u);
    EXPECT_EQ(captured.request.flags, 8u);
    EXPECT_EQ(captured.payloadFormat, "%d %d%d%d%d%d%d%d%d%d%d");
    EXPECT_EQ(captured.storeKey, "odlflt");
    EXPECT_EQ(captured.title, "Graphic EQ");
}

TEST_F(GraphicProcessTest, APresetFiltersTheSelection)
{
    EditContext* ctx = Sound();
    const std::vector<int16_t> before = Samples();
    OdUiScript_PresetChooseBuiltin(2);
    EXPECT_EQ(GraphicProcess(ctx), 0);
    EXPECT_EQ(ctx->resultFlags, FIR_RESULT_FLAGS);
    EXPECT_NE(Samples(), before);
    EXPECT_TRUE(Messages().empty());
    EXPECT_STREQ(OdScript_UndoText(), "Graphic EQ");
}

TEST_F(GraphicProcessTest, ADroppedBandDoesNotCountAsAGain)
{
    // Only the 16 kHz band is raised: at 32 kHz it is dropped and the curve is flat.
    const char* topBandOnly = "1 0 0 0 0 0 0 0 0 0 60";
    struct Case {
        uint32_t rate;
        int32_t result;
    } cases[] = {{32000, DESIGN_ALL_BANDS_ZERO}, {44100, 0}};
    for (const Case& c : cases) {
        EditContext* ctx = Sound(6000, c.rate);
        OdUiScript_PresetChooseText(topBandOnly);
        EXPECT_EQ(GraphicProcess(ctx), c.result) << c.rate << " Hz";
    }
}

TEST_F(GraphicProcessTest, CancelledDialogChangesNothing)
{
    EditContext* ctx = Sound();
    OdUiScript_PresetCancel();
    EXPECT_EQ(GraphicProcess(ctx), -1);
    EXPECT_EQ(ctx->resultFlags, 0u);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(GraphicProcessTest, CancellingAtEachProgressUpdate)
{
    const CancelOutcomes outcomes = CancelAtEachUpdate(
        [](FirProcessFixture& f) { return static_cast<GraphicProcessTest&>(f).BassBoost(30000); }, GraphicProcess);
    EXPECT_GT(outcomes.abandoned, 0);
    EXPECT_GT(outcomes.withoutUndo, 0);
    EXPECT_GT(outcomes.cancelledWhileFiltering, 1);
}

TEST_F(GraphicProcessTest, UndoAnswersDecideCodeFlagsAndSamples)
{
    ExpectUndoAnswersDecideCodeFlagsAndSamples(
        [](FirProcessFixture& f) { return static_cast<GraphicProcessTest&>(f).BassBoost(6000); }, GraphicProcess,
        false);
}

#if !defined(_WIN32)
TEST_F(GraphicProcessTest, RefusingEachAllocationInTurn)
{
    // Unlike the Parametric EQ, the Graphic EQ sets its flags after a refused design too.
    const RefusalOutcomes outcomes = RefuseEachAllocation(
        [](FirProcessFixture& f) { return static_cast<GraphicProcessTest&>(f).BassBoost(6000); }, GraphicProcess, 7);
    EXPECT_GT(outcomes.design, 0);
    EXPECT_GT(outcomes.filter, 0);
}
#endif

TEST_F(GraphicProcessTest, APreviewOfAFlatCurveSucceedsQuietly)
{
    EditContext* ctx = Sound();
    EditContext* preview = OdHostSound_PreparePreview(sound_);
    const std::vector<int16_t> before = SamplesOf(OdHostSound_Preview(sound_));
    OdUiScript_PresetPreview(preview);
    EXPECT_EQ(GraphicProcess(ctx), DESIGN_ALL_BANDS_ZERO);
    EXPECT_EQ(PageAnswer(PDM_PREVIEW), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{kAllZeroText}) << "only the run itself reports";
    EXPECT_EQ(SamplesOf(OdHostSound_Preview(sound_)), before);
    EXPECT_EQ(ClosingReads(preview), 1);
    EXPECT_EQ(preview->resultFlags, 0u);
}

TEST_F(GraphicProcessTest, PreviewFiltersThePreviewOrStopsSilentlyWhenCancelled)
{
    struct Case {
        int32_t cancelAt;
        LONG_PTR answer;
        int32_t closingReads;  // the convolver's own end-of-run call besides the preview's
    } cases[] = {{0, 1, 2}, {1, 0, 1}};
    for (const Case& c : cases) {
        EditContext* ctx = Sound();
        EditContext* preview = OdHostSound_PreparePreview(sound_);
        const std::vector<int16_t> before = SamplesOf(OdHostSound_Preview(sound_));
        OdUiScript_PresetChooseText(kBassBoost);
        OdUiScript_PresetPreview(preview);
        OdUiScript_CancelProgressAt(c.cancelAt);
        EXPECT_EQ(GraphicProcess(ctx), 0);
        EXPECT_EQ(PageAnswer(PDM_PREVIEW), c.answer) << "cancel at " << c.cancelAt;
        EXPECT_EQ(SamplesOf(OdHostSound_Preview(sound_)) != before, c.answer == 1) << "cancel at " << c.cancelAt;
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(ClosingReads(preview), c.closingReads) << "cancel at " << c.cancelAt;
        EXPECT_EQ(preview->resultFlags, 0u);
    }
}

}  // namespace
