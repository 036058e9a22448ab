// ParametricProcess on the stand-in host: the preset request, the run, every refusal, cancel,
// failed allocation and undo answer with its code, message and result flags, and the preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/design_codes.h"
#include "fir/fir_outcome.h"
#include "fir_process_fixture.h"
#include "parametric/parametric_process.h"

namespace {

const char kAllZeroText[] = "All frequency bands are set to zero. No filtering will be performed on the selected data.";
const char kNoMemoryText[] = "There is not enough memory available to filter the selection.";

void ODLAPI KeepPage(HWND page, void* out)
{
    *static_cast<HWND*>(out) = page;
}

class ParametricProcessTest : public FirProcessFixture {
public:
    // A stereo sound of `frames` frames with the selection inside it.
    EditContext* Sound(int32_t frames = 6000)
    {
        EditContext* ctx = Remake(2, frames);
        OdHostSound_SetSelection(sound_, 100, frames - 101);
        return ctx;
    }
};

TEST_F(ParametricProcessTest, DefaultsFilterTheSelectionThroughTheHostsPresetDialog)
{
    EditContext* ctx = Sound();
    const std::vector<int16_t> before = Samples();
    CapturedRequest captured;
    OdUiScript_PresetOnShown(CaptureRequest, &captured);

    EXPECT_EQ(ParametricProcess(ctx), 0);
    EXPECT_EQ(ctx->resultFlags, FIR_RESULT_FLAGS);
    EXPECT_NE(Samples(), before);
    EXPECT_TRUE(Messages().empty());
    EXPECT_GE(ClosingReads(ctx), 1);
    EXPECT_STREQ(OdScript_UndoText(), "Parametric EQ");

    ASSERT_TRUE(captured.seen);
    EXPECT_EQ(captured.request.dialogId, 50u);
    EXPECT_EQ(captured.request.processId, 268u);
    EXPECT_EQ(captured.request.payloadSize, 32u);
    EXPECT_EQ(captured.request.flags, 8u);
    EXPECT_EQ(captured.request.context, ctx);
    EXPECT_EQ(captured.request.module, static_cast<HINSTANCE>(plugin.Handle()));
    EXPECT_EQ(captured.payloadFormat, "%u, %u %u %u %u, %d %d %ld");
    EXPECT_EQ(captured.storeKey, "odlflt");
    EXPECT_EQ(captured.title, "Parametric EQ");
}

TEST_F(ParametricProcessTest, MarkedCallsMarkTheRequest)
{
    EditContext* ctx = Sound();
    OdHostSound_SetCallFlags(sound_, 1);
    CapturedRequest captured;
    OdUiScript_PresetOnShown(CaptureRequest, &captured);
    OdUiScript_PresetCancel();
    EXPECT_EQ(ParametricProcess(ctx), -1);
    EXPECT_EQ(captured.request.flags, 0x08000008u);
}

TEST_F(ParametricProcessTest, CancelledDialogChangesNothing)
{
    EditContext* ctx = Sound();
    const std::vector<int16_t> before = Samples();
    OdUiScript_PresetCancel();
    EXPECT_EQ(ParametricProcess(ctx), -1);
    EXPECT_EQ(ctx->resultFlags, 0u);
    EXPECT_EQ(Samples(), before);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 0);
    EXPECT_EQ(OdUiScript_ProgressPhaseCount(), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ParametricProcessTest, RefusalsShowTheirTextAndLeaveFlagsAndSamples)
{
    struct Case {
        const char* settings;
        int32_t code;
        const char* text;
    } cases[] = {
        {"2, 250 600 700 2000, 0 0 1", 30, kAllZeroText},
        // The page keeps edges 10/9 apart, so only the 9 Hz floor is left to refuse.
        {"1, 50 58 6001 6668, -300 0 2", 11, "The specified frequencies are too close together."},
    };
    for (const Case& c : cases) {
        EditContext* ctx = Sound();
        const std::vector<int16_t> before = Samples();
        OdUiScript_PresetChooseText(c.settings);
        EXPECT_EQ(ParametricProcess(ctx), c.code) << c.settings;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.text}) << c.settings;
        EXPECT_EQ(ctx->resultFlags, 0u) << c.settings;
        EXPECT_EQ(ClosingReads(ctx), 0) << "no closing call after a refusal";
        EXPECT_EQ(OdScript_CheckUndoCount(), 0);
        EXPECT_EQ(Samples(), before);
    }
}

TEST(FirRefusalText, CodesWithoutAStringGetTheGenericText)
{
    LoadedPlugin plugin;
    ASSERT_TRUE(plugin.Loaded()) << plugin.Error();
    PluginAttach(static_cast<HINSTANCE>(plugin.Handle()));
    char text[FIR_REFUSAL_TEXT_CAPACITY];
    LoadFirRefusalText(29, text);
    EXPECT_STREQ(text, "The specified filter cannot be designed (29).");
    LoadFirRefusalText(-7, text);
    EXPECT_STREQ(text, "The specified filter cannot be designed (-7).");
    LoadFirRefusalText(8, text);
    EXPECT_STREQ(text, kNoMemoryText);
    // The longest message of the table still fits the 129-character buffer whole.
    LoadFirRefusalText(16, text);
    EXPECT_STREQ(text, "An internal error occured while filtering the selected data (Negative Discriminant).");

    OdScript_Reset();
    OdScript_SetMessageEcho(0);
    ReportFirRefusal(29);
    ASSERT_EQ(OdScript_MessageCount(), 1);
    OdMessage message{};
    OdScript_MessageAt(0, &message);
    EXPECT_STREQ(message.text, "The specified filter cannot be designed (29).");
    EXPECT_EQ(message.flags, 0x30u);
    PluginDetach();
}

TEST_F(ParametricProcessTest, CancellingAtEachProgressUpdate)
{
    const CancelOutcomes outcomes = CancelAtEachUpdate(
        [](FirProcessFixture& f) { return static_cast<ParametricProcessTest&>(f).Sound(20000); }, ParametricProcess);
    EXPECT_GT(outcomes.abandoned, 0);
    EXPECT_GT(outcomes.withoutUndo, 0);
    EXPECT_GT(outcomes.cancelledWhileFiltering, 1);
}

TEST_F(ParametricProcessTest, UndoAnswersDecideCodeFlagsAndSamples)
{
    ExpectUndoAnswersDecideCodeFlagsAndSamples(
        [](FirProcessFixture& f) { return static_cast<ParametricProcessTest&>(f).Sound(); }, ParametricProcess, true);
}

#if !defined(_WIN32)
TEST_F(ParametricProcessTest, RefusingEachAllocationInTurn)
{
    // A refused design leaves the Parametric EQ's flags alone.
    const RefusalOutcomes outcomes = RefuseEachAllocation(
        [](FirProcessFixture& f) { return static_cast<ParametricProcessTest&>(f).Sound(); }, ParametricProcess, 0);
    EXPECT_GT(outcomes.design, 0);
    EXPECT_GT(outcomes.filter, 0);
}
#endif

TEST_F(ParametricProcessTest, PreviewRunsOnThePreviewContextUnderThePage)
{
    EditContext* ctx = Sound();
    EditContext* preview = OdHostSound_PreparePreview(sound_);
    const std::vector<int16_t> before = Samples();
    HWND page = nullptr;
    OdUiScript_PresetOnShown(KeepPage, &page);
    OdUiScript_PresetPreview(preview);
    EXPECT_EQ(ParametricProcess(ctx), 0);
    EXPECT_EQ(PageAnswer(PDM_PREVIEW), 1);
    EXPECT_NE(SamplesOf(OdHostSound_Preview(sound_)), before) << "the preview filtered its own sound";
    EXPECT_EQ(preview->resultFlags, 0u);
    EXPECT_GE(ClosingReads(preview), 1);

    OdUiProgressSessionEvent first{};
    ASSERT_TRUE(OdUiScript_GetProgressSessionEvent(0, &first));
    EXPECT_EQ(first.kind, OD_PROGRESS_PREPARE);
    EXPECT_EQ(first.owner, page);
    EXPECT_EQ(first.flags, 18);
    bool runPrepared = false;
    for (int32_t i = 1; i < OdUiScript_ProgressSessionEventCount(); ++i) {
        OdUiProgressSessionEvent event{};
        OdUiScript_GetProgressSessionEvent(i, &event);
        if (event.kind == OD_PROGRESS_PREPARE)
            runPrepared = event.owner == nullptr && event.flags == 0;
    }
    EXPECT_TRUE(runPrepared) << "the run itself owns no window";
}

TEST_F(ParametricProcessTest, PreviewRefusalsAndCancels)
{
    // Refused: the preview reports like the run, and closes its run with the host.
    EditContext* ctx = Sound();
    EditContext* preview = OdHostSound_PreparePreview(sound_);
    OdUiScript_PresetChooseText("2, 250 600 700 2000, 0 0 1");
    OdUiScript_PresetPreview(preview);
    EXPECT_EQ(ParametricProcess(ctx), 30);
    EXPECT_EQ(PageAnswer(PDM_PREVIEW), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kAllZeroText, kAllZeroText}));
    EXPECT_EQ(ClosingReads(preview), 1);

    // Cancelled in its design: no message, answer 0; the run itself then goes on.
    ctx = Sound();
    preview = OdHostSound_PreparePreview(sound_);
    OdUiScript_CancelProgressAt(1);
    OdUiScript_PresetPreview(preview);
    EXPECT_EQ(ParametricProcess(ctx), 0);
    EXPECT_EQ(PageAnswer(PDM_PREVIEW), 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ClosingReads(preview), 1);
    EXPECT_EQ(preview->resultFlags, 0u);
}

}  // namespace
