// ProcessParagraphicStream on the stand-in host: a streamed run must equal one continuous filter
// over the selection, touch nothing else, and stop at every fault with its code, leaving the
// blocks before the fault filtered, the rest as it was, and no stream open.
#include "paragraphic_fixture.h"

namespace {

constexpr int32_t kBlock = 64;
constexpr int32_t kFrames = 400;

class ParagraphicStream : public ParagraphicFixture {
protected:
    int32_t Run(EditContext* ctx, const ParagraphicSettings& settings, int32_t first, int32_t count, uint32_t mask)
    {
        return ProcessParagraphicStream(ctx, &progress_, &settings, first, count, mask, "Paragraphic EQ");
    }
    std::vector<int32_t> ProgressPositions(int32_t phase)
    {
        std::vector<int32_t> positions(64);
        positions.resize(static_cast<size_t>(OdUiScript_GetProgressPositions(phase, positions.data(), 64)));
        return positions;
    }
    int32_t CountStreamCalls(int32_t kind)
    {
        int32_t n = 0;
        OdStreamCall call;
        for (int32_t i = 0; OdScript_StreamCallAt(i, &call) == 0; ++i)
            n += call.kind == kind;
        return n;
    }
    ProgressRecord progress_{};
};

struct SelectionCase {
    int32_t channels;
    int32_t first;
    int32_t count;
    uint32_t mask;
};

class StreamedSelection : public ParagraphicStream, public testing::WithParamInterface<SelectionCase> {};

TEST_P(StreamedSelection, EqualsOneContinuousFilterAndTouchesNothingElse)
{
    const SelectionCase c = GetParam();
    OdScript_SetStreamBlockFrames(kBlock);
    EditContext* ctx = MakeMusic(c.channels, kFrames);
    const std::vector<int16_t> before = Samples();
    const ParagraphicSettings settings = EverySectionOn();

    ASSERT_EQ(Run(ctx, settings, c.first, c.count, c.mask), 0);
    const std::vector<int16_t> expected = FilteredOnce(ctx, settings, before, c.first, c.count, c.mask);
    EXPECT_NE(expected, before) << "the settings must change the selection for this test to mean anything";
    EXPECT_TRUE(SameFrames(Samples(), expected, c.channels, 0, kFrames));

    // One read and one write per block, each block announced to the progress display first.
    const int32_t blocks = (c.count + kBlock - 1) / kBlock;
    EXPECT_EQ(CountStreamCalls(ODL_STREAM_READ), blocks);
    EXPECT_EQ(CountStreamCalls(ODL_STREAM_WRITE), blocks);
    std::vector<int32_t> positions;
    for (int32_t b = 0; b < blocks; ++b)
        positions.push_back(b * kBlock);
    EXPECT_EQ(ProgressPositions(OdUiScript_ProgressPhaseCount() - 1), positions);
    ExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(Selections, StreamedSelection,
                         testing::Values(SelectionCase{2, 40, 160, 3},     // two and a half blocks, both channels
                                         SelectionCase{2, 40, 160, 2},     // only the second channel
                                         SelectionCase{2, 0, kFrames, 1},  // the whole sound, only the first channel
                                         SelectionCase{1, 10, 200, 3},     // mono: the second bit names no channel
                                         SelectionCase{2, 399, 1, 3}),     // one frame
                         [](const testing::TestParamInfo<SelectionCase>& info) {
                             const SelectionCase& c = info.param;
                             return (c.channels == 1 ? std::string("mono") : std::string("stereo")) + "_from" +
                                    std::to_string(c.first) + "_frames" + std::to_string(c.count) + "_mask" +
                                    std::to_string(c.mask);
                         });

TEST_F(ParagraphicStream, AnEmptySelectionAsksTheHostForNothing)
{
    EditContext* ctx = MakeMusic(2, 100);
    const std::vector<int16_t> before = Samples();
    EXPECT_EQ(Run(ctx, EverySectionOn(), 10, 0, 3), 0);
    EXPECT_EQ(Samples(), before);
    EXPECT_EQ(OdScript_CheckUndoCount(), 0);
    EXPECT_EQ(OdScript_StreamCallCount(), 0);
    EXPECT_EQ(OdUiScript_ProgressPhaseCount(), 0);
}

TEST_F(ParagraphicStream, RecordsUndoForTheSelectionBeforeFiltering)
{
    EditContext* ctx = MakeMusic(2, 300);
    const std::vector<int16_t> before = Samples();
    ASSERT_EQ(Run(ctx, EverySectionOn(), 50, 100, 3), 0);
    ASSERT_EQ(OdScript_UndoEntryCount(), 1);
    OdUndoEntry entry;
    ASSERT_EQ(OdScript_UndoEntryAt(0, &entry), 0);
    EXPECT_EQ(entry.first, 100);
    EXPECT_EQ(entry.count, 200);
    EXPECT_STREQ(entry.text, "Paragraphic EQ");
    ASSERT_EQ(OdScript_RestoreUndo(0), 0);
    EXPECT_EQ(Samples(), before);
}

TEST_F(ParagraphicStream, LevelsBecomeFactorsAndMinus25dBSwitchesOnlyTheDryPathOff)
{
    EXPECT_DOUBLE_EQ(LevelToFactor(0), 1.0);
    EXPECT_NEAR(LevelToFactor(-249), 0.05689, 1e-5);
    EXPECT_NEAR(LevelToFactor(-250), 0.05623, 1e-5);

    struct Case {
        int32_t wet, dry;
        int16_t in, out;
    } cases[] = {
        {0, -250, 10000, 10000},                              // the wet path alone passes the input through
        {0, 0, 20000, 32767},                                 // wet and dry at 0 dB double it, clamped
        {0, 0, -20000, -32768},    {-60, -250, 10000, 5011},  // 10000 * 10^-0.3, truncated
        {-250, -250, 10000, 562},                             // the wet level has no off value
        {-250, -249, 10000, 1131},                            // 562.34 + 568.92: -249 is not off
    };
    for (const Case& c : cases) {
        OdScript_Reset();
        EditContext* ctx = MakeSound(1, 1);
        OdHostSound_SetSample(sound_, 0, 0, c.in);
        ParagraphicSettings settings = ParagraphicDefaults();
        settings.wetLevel = c.wet;
        settings.dryLevel = c.dry;
        ASSERT_EQ(Run(ctx, settings, 0, 1, 1), 0);
        EXPECT_EQ(OdHostSound_GetSample(sound_, 0, 0), c.out) << "wet " << c.wet << " dry " << c.dry;
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
}

// A fault staged before the run, what the run answers, and how many frames of the selection it
// leaves filtered (those of the blocks before the fault).
struct FaultCase {
    const char* name;
    void (*stage)();
    int32_t code;
    int32_t framesFiltered;
};

constexpr int32_t kFirst = 30;
constexpr int32_t kCount = 3 * kBlock + 20;
constexpr int32_t kHostCode = -77;

const FaultCase kFaults[] = {
    {"cancel at the first update", [] { OdUiScript_CancelProgressAt(1); }, -20, 0},
    {"cancel at the second update", [] { OdUiScript_CancelProgressAt(2); }, -20, kBlock},
    {"cancel at the last update", [] { OdUiScript_CancelProgressAt(4); }, -20, 3 * kBlock},
    {"failed first read", [] { OdScript_FailStreamRead(1, kHostCode); }, kHostCode, 0},
    {"failed third read", [] { OdScript_FailStreamRead(3, kHostCode); }, kHostCode, 2 * kBlock},
    {"short second read", [] { OdScript_ShortStreamRead(2, 10); }, -2, kBlock},
    {"failed second write", [] { OdScript_FailStreamWrite(2, kHostCode); }, kHostCode, kBlock},
    // The frames a short write did write are filtered ones.
    {"short last write", [] { OdScript_ShortStreamWrite(4, 5); }, -1, 3 * kBlock + 5},
    {"stream not opened", [] { OdScript_FailStreamOpen(kHostCode); }, kHostCode, 0},
};

class StreamFault : public ParagraphicStream, public testing::WithParamInterface<FaultCase> {};

TEST_P(StreamFault, StopsWithItsCodeAfterTheBlocksBefore)
{
    const FaultCase& fault = GetParam();
    OdScript_SetStreamBlockFrames(kBlock);
    OdScript_SetCheckUndoAnswer(UNDO_GO_ON_WITHOUT);  // every progress update is the stream's own
    EditContext* ctx = MakeMusic(2, kFirst + kCount + 30);
    const std::vector<int16_t> before = Samples();
    const ParagraphicSettings settings = EverySectionOn();
    fault.stage();

    EXPECT_EQ(Run(ctx, settings, kFirst, kCount, 3), fault.code);
    const std::vector<int16_t> filtered = FilteredOnce(ctx, settings, before, kFirst, kCount, 3);
    const int32_t frames = OdHostSound_Frames(sound_);
    const int32_t filteredEnd = kFirst + fault.framesFiltered;
    EXPECT_TRUE(SameFrames(Samples(), filtered, 2, 0, filteredEnd));
    EXPECT_TRUE(SameFrames(Samples(), before, 2, filteredEnd, frames));
    // The progress phase is ended whenever one was started.
    for (int32_t p = 0; p < OdUiScript_ProgressPhaseCount(); ++p) {
        OdUiProgressPhase phase;
        ASSERT_TRUE(OdUiScript_GetProgressPhase(p, &phase));
        EXPECT_TRUE(phase.ended) << "phase " << p;
    }
    ExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(Faults, StreamFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(ParagraphicStream, AnOpenFailureComesAfterTheUndoDataAndStartsNoProgress)
{
    EditContext* ctx = MakeMusic(2, 200);
    OdScript_FailStreamOpen(kHostCode);
    EXPECT_EQ(Run(ctx, EverySectionOn(), 0, 200, 3), kHostCode);
    EXPECT_EQ(OdScript_UndoEntryCount(), 1);
    EXPECT_EQ(OdScript_StreamsOpened(), 0);
    EXPECT_EQ(OdScript_StreamsClosed(), 0);
    OdUiProgressPhase phase;
    for (int32_t p = 0; OdUiScript_GetProgressPhase(p, &phase); ++p)
        EXPECT_STRNE(phase.title, "Paragraphic EQ") << "a filtering phase was started";
}

TEST_F(ParagraphicStream, AnUndoStepThatGivesUpChangesNothing)
{
    struct Case {
        const char* name;
        void (*stage)();
    } cases[] = {
        {"the host abandons at once", [] { OdScript_SetCheckUndoAnswer(UNDO_ABANDON); }},
        {"the copy fails and the host abandons",
         [] {
             OdScript_FailUndoCopy(ODL_UNDO_NO_MEMORY);
             OdScript_SetHandleUndoErrorAnswer(UNDO_ABANDON);
         }},
        {"the user cancels the copy and the host abandons",
         [] {
             OdUiScript_CancelProgressAt(1);
             OdScript_SetHandleUndoErrorAnswer(UNDO_ABANDON);
         }},
    };
    for (const Case& c : cases) {
        OdScript_Reset();
        OdUiScript_Reset();
        EditContext* ctx = MakeMusic(2, 200);
        const std::vector<int16_t> before = Samples();
        c.stage();
        EXPECT_EQ(Run(ctx, EverySectionOn(), 0, 200, 3), -21) << c.name;
        EXPECT_EQ(Samples(), before) << c.name;
        EXPECT_EQ(OdScript_StreamCallCount(), 0) << c.name;
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
}

TEST_F(ParagraphicStream, AFailedUndoTheHostLetsGoByStillFilters)
{
    EditContext* ctx = MakeMusic(2, 200);
    const std::vector<int16_t> before = Samples();
    const ParagraphicSettings settings = EverySectionOn();
    OdScript_FailUndoCopy(ODL_UNDO_NO_MEMORY);
    EXPECT_EQ(Run(ctx, settings, 0, 200, 3), 0);
    EXPECT_EQ(OdScript_UndoEntryCount(), 0);
    EXPECT_TRUE(SameFrames(Samples(), FilteredOnce(ctx, settings, before, 0, 200, 3), 2, 0, 200));
}

}  // namespace
