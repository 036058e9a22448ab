// ParagraphicProcess as the host calls it: the preset dialog's request, the chosen settings run
// over the selection, and the result flags after each way a run can end.
#include "paragraphic/paragraphic_process.h"

#include <string.h>

#include "paragraphic_fixture.h"
#include "abi/preset_dialog_request.h"

namespace {

constexpr uint32_t kUntouchedFlags = 5;

class ParagraphicProcessTest : public ParagraphicFixture {
protected:
    EditContext* MakeSelectedMusic(int32_t channels, int32_t frames, int32_t selStart, int32_t selEnd,
                                   uint32_t channelSelect)
    {
        EditContext* ctx = MakeMusic(channels, frames);
        OdHostSound_SetSelection(sound_, selStart, selEnd);
        OdHostSound_SetChannelSelect(sound_, channelSelect);
        ctx->resultFlags = kUntouchedFlags;
        return ctx;
    }
};

// What the page's request holds while the dialog is up.
struct SeenRequest {
    bool seen = false;
    PresetDialogRequest request{};
    char payloadFormat[128] = "";
    char title[64] = "";
    char storeKey[16] = "";
    ParagraphicSettings payload{};
};

void ODLAPI KeepRequest(HWND page, void* context)
{
    auto* seen = static_cast<SeenRequest*>(context);
    const auto* request = reinterpret_cast<const PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    if (!request)
        return;
    seen->seen = true;
    seen->request = *request;
    strncpy(seen->payloadFormat, request->payloadFormat, sizeof seen->payloadFormat - 1);
    strncpy(seen->title, request->title, sizeof seen->title - 1);
    strncpy(seen->storeKey, request->storeKey, sizeof seen->storeKey - 1);
}

TEST_F(ParagraphicProcessTest, AsksTheHostsPresetDialogForTemplate8)
{
    for (uint32_t callFlags : {0u, 1u}) {
        OdScript_Reset();
        OdUiScript_Reset();
        EditContext* ctx = MakeSelectedMusic(2, 100, 0, 99, 2);
        OdHostSound_SetCallFlags(sound_, callFlags);
        SeenRequest seen;
        OdUiScript_PresetOnShown(KeepRequest, &seen);
        OdUiScript_PresetCancel();
        EXPECT_EQ(ParagraphicProcess(ctx), -1);

        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.request.structSize, 400u);
        EXPECT_EQ(seen.request.flags, callFlags ? 0x08000008u : 8u);
        EXPECT_EQ(seen.request.dialogId, 8u);
        EXPECT_EQ(seen.request.processId, 267u);
        EXPECT_EQ(seen.request.payloadSize, 80u);
        EXPECT_EQ(seen.request.context, ctx);
        EXPECT_STREQ(seen.payloadFormat, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d");
        EXPECT_STREQ(seen.title, "Paragraphic EQ");
        EXPECT_STREQ(seen.storeKey, "odlflt");
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
}

TEST_F(ParagraphicProcessTest, ACancelledDialogChangesNothingAndLeavesTheFlags)
{
    EditContext* ctx = MakeSelectedMusic(2, 300, 0, 299, 2);
    const std::vector<int16_t> before = Samples();
    OdUiScript_PresetChooseBuiltin(4);
    OdUiScript_PresetCancel();
    EXPECT_EQ(ParagraphicProcess(ctx), -1);
    EXPECT_EQ(Samples(), before);
    EXPECT_EQ(ctx->resultFlags, kUntouchedFlags);
    EXPECT_EQ(OdScript_CheckUndoCount(), 0);
    ExpectNoLeaks();
}

struct PresetRun {
    int32_t preset;
    int32_t channels;
    uint32_t channelSelect;
};

class PresetRunTest : public ParagraphicProcessTest, public testing::WithParamInterface<PresetRun> {};

TEST_P(PresetRunTest, FiltersTheSelectionWithTheChosenPreset)
{
    const PresetRun c = GetParam();
    OdScript_SetStreamBlockFrames(100);
    EditContext* ctx = MakeSelectedMusic(c.channels, 1200, 150, 1049, c.channelSelect);
    const std::vector<int16_t> before = Samples();
    OdUiScript_PresetChooseBuiltin(c.preset);

    EXPECT_EQ(ParagraphicProcess(ctx), 0);
    EXPECT_EQ(ctx->resultFlags, 263u);
    const ParagraphicPreset* preset = ParagraphicPresetAt(c.preset);
    ASSERT_NE(preset, nullptr);
    const uint32_t mask = OdChannelSelectToMask(c.channelSelect);
    const std::vector<int16_t> expected = FilteredOnce(ctx, preset->settings, before, 150, 900, mask);
    EXPECT_NE(expected, before);
    EXPECT_TRUE(SameFrames(Samples(), expected, c.channels, 0, 1200));
    EXPECT_EQ(OdScript_UndoEntryCount(), 1);
    ExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetRunTest,
                         testing::Values(PresetRun{4, 2, 2}, PresetRun{5, 2, 0}, PresetRun{13, 2, 1},
                                         PresetRun{22, 1, 0}, PresetRun{11, 1, 0}),
                         [](const testing::TestParamInfo<PresetRun>& info) {
                             const PresetRun& c = info.param;
                             return "preset" + std::to_string(c.preset) + (c.channels == 1 ? "_mono" : "_stereo") +
                                    "_select" + std::to_string(c.channelSelect);
                         });

TEST_F(ParagraphicProcessTest, RunsAreToldToTheHostThroughTheFlagsUnlessNothingChanged)
{
    struct Case {
        const char* name;
        void (*stage)();
        int32_t result;
        uint32_t flags;
    } cases[] = {
        {"cancel while filtering", [] { OdUiScript_CancelProgressAt(2); }, -20, 263},
        {"stream not opened", [] { OdScript_FailStreamOpen(-77); }, -77, 263},
        {"short read", [] { OdScript_ShortStreamRead(1, 3); }, -2, 263},
        {"undo abandoned", [] { OdScript_SetCheckUndoAnswer(UNDO_ABANDON); }, -21, kUntouchedFlags},
    };
    for (const Case& c : cases) {
        OdScript_Reset();
        OdUiScript_Reset();
        OdScript_SetStreamBlockFrames(100);
        OdScript_SetCheckUndoAnswer(UNDO_GO_ON_WITHOUT);
        EditContext* ctx = MakeSelectedMusic(2, 500, 0, 499, 2);
        c.stage();
        OdUiScript_PresetChooseBuiltin(4);
        EXPECT_EQ(ParagraphicProcess(ctx), c.result) << c.name;
        EXPECT_EQ(ctx->resultFlags, c.flags) << c.name;
        ExpectNoLeaks();
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
}

TEST_F(ParagraphicProcessTest, ProgressHasNoOwnerWindowOutsideAPreview)
{
    EditContext* ctx = MakeSelectedMusic(2, 200, 0, 199, 2);
    OdUiScript_PresetChooseBuiltin(2);
    ASSERT_EQ(ParagraphicProcess(ctx), 0);
    ASSERT_EQ(OdUiScript_ProgressSessionEventCount(), 2);
    OdUiProgressSessionEvent prepare, unprepare;
    ASSERT_TRUE(OdUiScript_GetProgressSessionEvent(0, &prepare));
    ASSERT_TRUE(OdUiScript_GetProgressSessionEvent(1, &unprepare));
    EXPECT_EQ(prepare.kind, OD_PROGRESS_PREPARE);
    EXPECT_EQ(prepare.owner, nullptr);
    EXPECT_EQ(prepare.flags, 0);
    EXPECT_EQ(unprepare.kind, OD_PROGRESS_UNPREPARE);
    EXPECT_EQ(prepare.record, unprepare.record);
}

#if ODL_HEAP_SCRIPT
// Every global-heap request of a run refused in turn: the run either stops before any sample
// changes (the table, or the host's dialog, had no memory) or runs whole, and leaks nothing.
TEST_F(ParagraphicProcessTest, EveryRefusedHeapRequestEndsCleanly)
{
    OdScript_SetStreamBlockFrames(64);
    EditContext* ctx = MakeSelectedMusic(2, 300, 20, 219, 2);
    const std::vector<int16_t> before = Samples();
    const std::vector<int16_t> filtered = FilteredOnce(ctx, ParagraphicPresetAt(4)->settings, before, 20, 200, 3);
    bool refusedTable = false;
    for (uint64_t k = 1;; ++k) {
        for (int32_t i = 0; i < OdHostSound_Frames(sound_) * 2; ++i)
            OdHostSound_Data(sound_)[i] = before[static_cast<size_t>(i)];
        OdUiScript_Reset();
        const uint64_t requestsBefore = HeadlessHeapRequests();
        const uint64_t live = HeadlessHeapLiveBlocks();
        HeadlessHeapFailRequest(k);
        OdUiScript_PresetChooseBuiltin(4);
        const int32_t result = ParagraphicProcess(ctx);
        const bool refused = HeadlessHeapRequests() - requestsBefore >= k;
        HeadlessHeapFailRequest(0);
        EXPECT_EQ(HeadlessHeapLiveBlocks(), live) << "request " << k;
        if (!refused) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Samples(), filtered);
            break;
        }
        if (k == 1) {
            // The table is the run's first request: without it no dialog is shown.
            EXPECT_EQ(result, -1);
            EXPECT_EQ(OdUiScript_PageMessageCount(), 0);
            refusedTable = true;
        }
        EXPECT_TRUE(result == -1 || result == 0) << "request " << k << ": " << result;
        EXPECT_EQ(Samples(), result == 0 ? filtered : before) << "request " << k;
    }
    EXPECT_TRUE(refusedTable);
}
#endif

}  // namespace
