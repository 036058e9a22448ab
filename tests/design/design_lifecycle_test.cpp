// The front end's promises on every way out of a design: a cancel at any progress update
// returns 1, a refused allocation at any point returns 8, and either leaves the slot empty with
// every block of the design freed.
#include "design/design_codes.h"
#include "design_fixture.h"
#include "design/design_progress.h"
#include "heap_watch.h"

namespace {

struct DesignCase {
    const char* name;
    FilterDesignSpec spec;
    float rate;
};

std::vector<DesignCase> DesignCases()
{
    const double boost[EQ_BANDS_PER_SET] = {0, 1.5, 6, 1.5, 0, 0, 0, 0, 0, -3};
    return {
        {"curve", CurveRequest(boost, 2), 44100},
        {"low-pass", ParametricRequest(STYLE_LOW_PASS, 1000, 2000, 0, 0, -60, 1), 44100},
        {"band-reject", ParametricRequest(STYLE_BAND_REJECT, 1000, 1500, 3000, 4000, -30, 4), 44100},
        // The first exchange fails, the second succeeds: two exchanges' worth of updates and blocks.
        {"retried band-reject",
         ParametricRequest(STYLE_BAND_REJECT, 7006.60645f, 14016.917f, 14268.2646f, 18710.8691f, -28.575261, 1), 44100},
    };
}

using DesignLifecycle = DesignTest;

TEST_F(DesignLifecycle, CancelAtEveryUpdateReturnsOneWithTheSlotEmpty)
{
    for (const DesignCase& c : DesignCases()) {
        SCOPED_TRACE(c.name);
        FilterDesignSpec spec = c.spec;
        OdUiScript_Reset();
        ASSERT_EQ(DesignFilter(&spec, Format(c.rate), &slot_), DESIGN_OK);
        ReleaseKernel(&slot_);
        const int32_t updates = OdUiScript_ProgressUpdateCount();
        ASSERT_GT(updates, 1);
        const uint64_t blocks = LiveHeapBlocks();
        for (int32_t k = 1; k <= updates; ++k) {
            OdUiScript_Reset();
            OdUiScript_CancelProgressAt(k);
            spec = c.spec;
            EXPECT_EQ(DesignFilter(&spec, Format(c.rate), &slot_), DESIGN_CANCELLED) << k;
            EXPECT_EQ(slot_, nullptr) << k;
            EXPECT_EQ(LiveHeapBlocks(), blocks) << k;
            // The design stops at the cancel and closes its display.
            EXPECT_EQ(OdUiScript_ProgressUpdateCount(), k);
            OdUiProgressPhase last;
            ASSERT_TRUE(OdUiScript_GetProgressPhase(OdUiScript_ProgressPhaseCount() - 1, &last));
            EXPECT_TRUE(last.ended) << k;
        }
    }
}

// With no display bound the designs open none and run to the end: a cancel the host would
// report at the first update never reaches them, and the result is the bound design's.
TEST_F(DesignLifecycle, UnboundDesignsShowNothingAndRunToTheEnd)
{
    for (const DesignCase& c : DesignCases()) {
        SCOPED_TRACE(c.name);
        OdUiScript_Reset();
        FilterDesignSpec spec = c.spec;
        ASSERT_EQ(DesignFilter(&spec, Format(c.rate), &slot_), DESIGN_OK);
        const std::vector<float> bound(slot_->floatTaps, slot_->floatTaps + slot_->tapCount);
        ReleaseKernel(&slot_);

        OdUiScript_Reset();
        OdUiScript_CancelProgressAt(1);
        BindDesignProgress(nullptr);
        spec = c.spec;
        ASSERT_EQ(DesignFilter(&spec, Format(c.rate), &slot_), DESIGN_OK);
        BindHostDesignProgress();
        EXPECT_EQ(OdUiScript_ProgressPhaseCount(), 0);
        EXPECT_EQ(OdUiScript_ProgressUpdateCount(), 0);
        EXPECT_EQ(std::vector<float>(slot_->floatTaps, slot_->floatTaps + slot_->tapCount), bound);
        ReleaseKernel(&slot_);
    }
}

#if ODL_HEAP_SCRIPT
TEST_F(DesignLifecycle, RefusingEachAllocationReturnsEightAndLeavesNoBlock)
{
    for (const DesignCase& c : DesignCases()) {
        SCOPED_TRACE(c.name);
        FilterDesignSpec spec = c.spec;
        const uint64_t before = HeadlessHeapRequests();
        ASSERT_EQ(DesignFilter(&spec, Format(c.rate), &slot_), DESIGN_OK);
        ReleaseKernel(&slot_);
        const uint64_t requests = HeadlessHeapRequests() - before;
        ASSERT_GT(requests, 2u);
        const uint64_t blocks = HeadlessHeapLiveBlocks();
        const uint64_t misuses = HeadlessHeapMisuses();
        for (uint64_t k = 1; k <= requests; ++k) {
            OdUiScript_Reset();
            spec = c.spec;
            HeadlessHeapFailRequest(k);
            EXPECT_EQ(DesignFilter(&spec, Format(c.rate), &slot_), DESIGN_NO_MEMORY) << k;
            HeadlessHeapFailRequest(0);
            EXPECT_EQ(slot_, nullptr) << k;
            EXPECT_EQ(HeadlessHeapLiveBlocks(), blocks) << k;
            EXPECT_EQ(gDesignState.remez.gridFrequency, nullptr) << k;
        }
        EXPECT_EQ(HeadlessHeapMisuses(), misuses);
    }
}
#endif

// The second request starts afresh whatever the first left in the design state.
TEST_F(DesignLifecycle, ARequestAfterACurveDesignStartsFromAResetState)
{
    const double gains[EQ_BANDS_PER_SET] = {0, 0, 0, 0, 0, 6, 0, 0, 0, 0};
    FilterDesignSpec curve = CurveRequest(gains, 0);
    ASSERT_EQ(DesignFilter(&curve, Format(44100), &slot_), DESIGN_OK);
    ASSERT_EQ(gDesignState.curveMode, 1);
    ReleaseKernel(&slot_);
    FilterDesignSpec lowPass = ParametricRequest(STYLE_LOW_PASS, 1000, 2000, 0, 0, -60, 4);
    ASSERT_EQ(DesignFilter(&lowPass, Format(44100), &slot_), DESIGN_OK);
    EXPECT_EQ(gDesignState.curveMode, 0);
    EXPECT_EQ(gDesignState.activeBands, 0);
    EXPECT_EQ(gDesignState.windowLength, 500);  // kept until a curve design sets it
    // Without curve mode the taps are scaled, not windowed: symmetric as designed.
    for (int32_t i = 0; i < slot_->tapCount; ++i)
        ASSERT_EQ(slot_->floatTaps[i], slot_->floatTaps[slot_->tapCount - 1 - i]);
}

}  // namespace
