// The FIR pipeline end to end on the stand-in host: which convolver runs, and what each refusal
// or answer leaves behind.
#include <gtest/gtest.h>

#include <vector>

#include "design/design_codes.h"
#include "fir/fir_pipeline.h"
#include "host_fixture.h"
#if !defined(_WIN32)
#include "headless_script.h"
#endif

namespace {

class FirPipeline : public HostFixture {
protected:
    // A low-pass at 44.1 kHz that designs quickly.
    static FilterDesignSpec LowPass()
    {
        FilterDesignSpec spec{};
        spec.channelSelect = 2;
        spec.mainType = DESIGN_PARAMETRIC;
        spec.style = STYLE_LOW_PASS;
        spec.f1 = 2000;
        spec.f2 = 4000;
        spec.rejectDb = -40;
        spec.totalGainDb = 0;
        spec.accuracy = 15;
        return spec;
    }
    static SignalFormat Stereo44k() { return SignalFormat{0, 44100.0f}; }

    std::vector<int16_t> Samples() const
    {
        const int16_t* data = OdHostSound_Data(sound_);
        return std::vector<int16_t>(data, data + OdHostSound_Frames(sound_) * OdHostSound_Channels(sound_));
    }

    // A kernel record on the test's stack: a unit impulse of `taps` taps.
    struct UnitKernel {
        explicit UnitKernel(int32_t taps) : floatTaps(static_cast<size_t>(taps), 0.0f)
        {
            floatTaps[0] = 1.0f;
            kernel.floatTaps = floatTaps.data();
            kernel.tapCount = taps;
            kernel.quantBits = 12;
        }
        std::vector<float> floatTaps;
        FirKernel kernel{};
    };
};

TEST_F(FirPipeline, KernelsUpTo127TapsGoDirectLongerOnesThroughTheFft)
{
    // The FFT path mixes in the dry signal at -90 dB, which lifts 30000 to 30001; the direct
    // path passes a unit impulse through exactly. It also makes the closing host read.
    struct Case {
        int32_t taps;
        int16_t expected;
        int32_t closingReads;
    } cases[] = {{127, 30000, 0}, {128, 30001, 1}};
    for (const Case& c : cases) {
        OdScript_Reset();
        EditContext* ctx = MakeSound(1, 400);
        for (int32_t i = 0; i < 400; ++i)
            OdHostSound_SetSample(sound_, i, 0, 30000);
        UnitKernel unit(c.taps);
        EXPECT_EQ(ApplyFirKernel(ctx, &unit.kernel, 0, 400, "Test"), 0);
        EXPECT_EQ(OdHostSound_GetSample(sound_, 200, 0), c.expected) << c.taps << " taps";
        EXPECT_EQ(OdScript_SampleCallsAt(ODL_SAMPLE_GET, ctx, 0, 0), c.closingReads) << c.taps << " taps";
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
}

TEST_F(FirPipeline, FiltersRecordsUndoAndEmptiesTheSlot)
{
    EditContext* ctx = MakeSound(2, 5000);
    OdHostSound_SetSelection(sound_, 1000, 3999);
    const std::vector<int16_t> before = Samples();
    FilterDesignSpec spec = LowPass();
    spec.passRippleDb = 0.1;  // the pipeline always asks for 0.5

    EXPECT_EQ(RunFirProcess(ctx, Stereo44k(), &spec, "Parametric EQ"), 0);
    EXPECT_EQ(spec.passRippleDb, 0.5);
    EXPECT_EQ(FirKernelSlot(), nullptr);
    EXPECT_STREQ(OdScript_UndoText(), "Parametric EQ");
    ASSERT_EQ(OdScript_UndoEntryCount(), 1);
    OdUndoEntry entry{};
    ASSERT_EQ(OdScript_UndoEntryAt(0, &entry), 0);
    EXPECT_EQ(entry.first, 2000);
    EXPECT_EQ(entry.count, 6000);

    const std::vector<int16_t> after = Samples();
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 2000, after.begin())) << "before the selection";
    EXPECT_TRUE(std::equal(before.begin() + 8000, before.end(), after.begin() + 8000)) << "after the selection";
    EXPECT_NE(before, after);
}

TEST_F(FirPipeline, ADesignErrorReturnsItsCodeBeforeAnyUndo)
{
    EditContext* ctx = MakeSound(2, 1000);
    const std::vector<int16_t> before = Samples();
    FilterDesignSpec spec = LowPass();
    spec.style = 4;
    EXPECT_EQ(RunFirProcess(ctx, Stereo44k(), &spec, "Parametric EQ"), 36);
    EXPECT_EQ(OdScript_CheckUndoCount(), 0);
    EXPECT_EQ(OdScript_UndoCallCount(), 0);
    EXPECT_EQ(FirKernelSlot(), nullptr);
    EXPECT_EQ(Samples(), before);
}

TEST_F(FirPipeline, UndoAnswersDecideWhetherTheSelectionChanges)
{
    struct Case {
        int32_t checkAnswer, result;
        bool changed;
    } cases[] = {{2, PROCESS_NOTHING_CHANGED, false}, {1, 0, true}};
    for (const Case& c : cases) {
        OdScript_Reset();
        EditContext* ctx = MakeSound(2, 3000);
        const std::vector<int16_t> before = Samples();
#if !defined(_WIN32)
        const uint64_t liveBefore = HeadlessHeapLiveBlocks();
#endif
        OdScript_SetCheckUndoAnswer(c.checkAnswer);
        FilterDesignSpec spec = LowPass();
        EXPECT_EQ(RunFirProcess(ctx, Stereo44k(), &spec, "Parametric EQ"), c.result) << "answer " << c.checkAnswer;
        EXPECT_EQ(OdScript_UndoCallCount(), 0);
        EXPECT_EQ(FirKernelSlot(), nullptr);
        EXPECT_EQ(Samples() != before, c.changed) << "answer " << c.checkAnswer;
#if !defined(_WIN32)
        EXPECT_EQ(HeadlessHeapLiveBlocks(), liveBefore) << "answer " << c.checkAnswer;
#endif
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
    }
}

TEST_F(FirPipeline, CancellingTheDesignAbandonsBeforeAnySampleChanges)
{
    EditContext* ctx = MakeSound(2, 2000);
    const std::vector<int16_t> before = Samples();
    OdUiScript_CancelProgressAt(1);
    FilterDesignSpec spec = LowPass();
    EXPECT_EQ(RunFirProcess(ctx, Stereo44k(), &spec, "Parametric EQ"), PROCESS_NOTHING_CHANGED);
    EXPECT_EQ(OdScript_UndoCallCount(), 0);
    EXPECT_EQ(FirKernelSlot(), nullptr);
    EXPECT_EQ(Samples(), before);
}

}  // namespace
