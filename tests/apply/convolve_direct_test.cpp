// Direct convolution of a selection in place, against the plainly summed filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apply_fixture.h"
#include "convolver_cases.h"
#include "apply/convolve_direct.h"
#include "misaligned_stack.h"
#include "plain_convolution.h"
#if !defined(_WIN32)
#include "headless_script.h"
#endif

namespace {

// Runs ConvolveDirect on sounds held by the test host and compares each resulting sample with a
// reference sum made from the untouched originals. A test makes a sound, then sets its selection
// and channel choice, then runs the convolver, since the checks read the selection back from the
// sound's context. ExpectFiltered does the comparing for finished runs; the cancel and
// refused-memory tests do their own, because there only part or none of the sound may change. The
// expected results are 0 for a finished run, 1 for a cancelled one and -1 when memory is refused.
const MixLevels kPipelineLevels{0, -90};

// The tap that carries the extra gain.
constexpr int32_t kBoostedTap = 0;

class ConvolveDirectTest : public ApplyTest {
protected:
    // Every selected sample is the plain filter output, every other one as it was.
    void ExpectFiltered(const Layout& layout, const std::vector<float>& taps)
    {
        const EditContext* ctx = OdHostSound_Context(sound_);
        for (int32_t channel = 0; channel < layout.channels; ++channel) {
            // The reference takes the original samples of the selection alone, so y[0] belongs to
            // frame selStart. A run in place that fed already filtered samples back in as input
            // would not match it.
            const std::vector<double> y = ConvolvedPlainly(OriginalSelection(channel), taps);
            int32_t wrong = 0;
            for (int32_t f = 0; f < OdHostSound_Frames(sound_); ++f) {
                // selEnd is the last selected frame, not one past it. The test also guards y,
                // which is indexed by f - selStart only where `selected` holds.
                const bool selected = f >= ctx->selStart && f <= ctx->selEnd && Processes(layout, channel);
                const bool right = selected ? RoundsTo(y[f - ctx->selStart], Now(f, channel))
                                            : Now(f, channel) == Original(f, channel);
                // The count rises only on a mismatch and starts again for each channel, so a
                // broken run prints at most three messages per channel instead of thousands.
                if (!right && ++wrong <= 3)
                    ADD_FAILURE() << "frame " << f << " channel " << channel << ": " << Now(f, channel)
                                  << (selected ? " for " + std::to_string(y[f - ctx->selStart]) : " changed");
            }
        }
    }
};

TEST_F(ConvolveDirectTest, FiltersEverySelectionLayoutAndCacheWindowAsThePlainSum)
{
    const CacheWindow windows[] = {CacheWindow::Whole, CacheWindow::Partial, CacheWindow::Absent};
    for (int32_t tapCount : {1, 2, 37, 127}) {
        // Tap 0 takes the extra gain because it is the one index that a kernel of a single tap
        // has.
        const std::vector<float> taps = RandomTaps(tapCount, tapCount, kBoostedTap);
        // For 37 taps the lengths are 19, 37 and 116: a selection that ends before the kernel has
        // filled, one just as long, and one that runs well past it. For one tap they are 1, 1 and
        // 8.
        for (int32_t length : {tapCount / 2 + 1, tapCount, 3 * tapCount + 5}) {
            for (const Layout& layout : kLayouts) {
                for (CacheWindow window : windows) {
                    SCOPED_TRACE(std::to_string(tapCount) + " taps, " + std::to_string(length) + " frames, " +
                                 layout.name + ", cache " + std::to_string(static_cast<int>(window)));
                    OdScript_Reset();
                    // Twenty frames beyond the selection leave 7 before it and 13 after it, so a
                    // write outside either end shows up as a changed sample.
                    EditContext* ctx = MakeRandomSound(layout.channels, length + 20, length);
                    OdHostSound_SetSelection(sound_, 7, 7 + length - 1);
                    OdHostSound_SetChannelSelect(sound_, layout.channelSelect);
                    PlaceCache(window);
                    ASSERT_EQ(ConvolveDirect(ctx, kPipelineLevels, taps.data(), tapCount, 7, length, "Filtering"), 0);
                    ExpectFiltered(layout, taps);
                }
            }
        }
    }
}

#if defined(ODL_MISALIGNED_CALLS)
// A 32-bit Windows caller may leave the stack only 4-byte aligned: the batches, in the widest
// encoding the processor has, come out the same from every offset.
TEST_F(ConvolveDirectTest, FiltersAsThePlainSumWhateverTheStackAlignment)
{
    const std::vector<float> taps = RandomTaps(39, 39, kBoostedTap);
    // Entry 3 is the stereo layout with channel select 2, for which Processes accepts both
    // channels.
    const Layout& both = kLayouts[3];
    for (int32_t offset : kStackOffsets) {
        SCOPED_TRACE("stack at 32n + " + std::to_string(offset));
        OdScript_Reset();
        EditContext* ctx = MakeRandomSound(both.channels, 300, offset + 1);
        OdHostSound_SetSelection(sound_, 7, 7 + 250 - 1);
        OdHostSound_SetChannelSelect(sound_, both.channelSelect);
        // Starts at a value that is none of the results 0, 1 and -1 expected elsewhere, so a
        // lambda that was never run cannot pass for a finished one. The result comes back through
        // the captured variable.
        int32_t result = -2;
        auto filter = [&] { result = ConvolveDirect(ctx, kPipelineLevels, taps.data(), 39, 7, 250, "Filtering"); };
        RunAtStackOffset(filter, offset);
        ASSERT_EQ(result, 0);
        ExpectFiltered(both, taps);
    }
}
#endif

// Small kernels whose effect is known outright, on a selection that starts after nonzero frames.
TEST_F(ConvolveDirectTest, KnownKernelsGiveTheirClosedFormOutput)
{
    const std::vector<int16_t> sound = {500, 1000, 20000, -20000, 3, -3, 7, 32767, -32768};
    // The doubled 20000 would be 40000 and is held at 32767. In the average, (-20000 + 3) / 2 =
    // -9998.5 is expected as -9999 and (32767 - 32768) / 2 = -0.5 as -1. In the delay, the last
    // input, -32768, moves past the selection's end and is dropped.
    const struct {
        const char* name;
        std::vector<float> taps;
        std::vector<int16_t> selection;  // frames 1 to 8 afterwards
    } cases[] = {
        {"identity", {1.0f}, {1000, 20000, -20000, 3, -3, 7, 32767, -32768}},
        {"double", {2.0f}, {2000, 32767, -32768, 6, -6, 14, 32767, -32768}},
        {"delay", {0.0f, 1.0f}, {0, 1000, 20000, -20000, 3, -3, 7, 32767}},
        // The frame before the selection (500) does not enter: the first output is 1000 / 2.
        {"average", {0.5f, 0.5f}, {500, 10500, 0, -9999, 0, 2, 16387, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditContext* ctx = MakeSound(1, sound);
        OdHostSound_SetSelection(sound_, 1, 8);
        ASSERT_EQ(
            ConvolveDirect(ctx, kPipelineLevels, c.taps.data(), static_cast<int32_t>(c.taps.size()), 1, 8, "Filtering"),
            0);
        EXPECT_EQ(Now(0, 0), 500);
        // The expected list starts at the first selected frame, so frame f is compared with entry
        // f - 1.
        for (int32_t f = 1; f <= 8; ++f)
            EXPECT_EQ(Now(f, 0), c.selection[f - 1]) << "frame " << f;
    }
}

TEST_F(ConvolveDirectTest, IgnoresTheMixLevels)
{
    const std::vector<float> taps = RandomTaps(20, 3, kBoostedTap);
    EditContext* ctx = MakeRandomSound(2, 300);
    // Levels far from the usual pair make any use of them plain: -20 dB would cut a signal to a
    // tenth and 0 dB would pass it whole, while the check still expects the bare filter sum.
    ASSERT_EQ(ConvolveDirect(ctx, MixLevels{-20, 0}, taps.data(), 20, 0, 300, "Filtering"), 0);
    ExpectFiltered(kLayouts[3], taps);
}

TEST_F(ConvolveDirectTest, ReportsAtTheFirstFrameAndEvery4001Frames)
{
    const std::vector<float> taps = RandomTaps(5, 4, kBoostedTap);
    EditContext* ctx = MakeRandomSound(1, 10000);
    OdHostSound_SetSelection(sound_, 100, 9099);
    ASSERT_EQ(ConvolveDirect(ctx, kPipelineLevels, taps.data(), 5, 100, 9000, "Parametric EQ"), 0);
    ASSERT_EQ(OdUiScript_ProgressPhaseCount(), 1);
    OdUiProgressPhase phase{};
    ASSERT_TRUE(OdUiScript_GetProgressPhase(0, &phase));
    EXPECT_STREQ(phase.title, "Parametric EQ");
    // Progress counts selected frames, not frames of the sound: the total is 9000, and the first
    // position is 0 although the selection starts at frame 100. After 8002 the next report would
    // fall at 12003, past the end.
    EXPECT_EQ(phase.total, 9000);
    EXPECT_TRUE(phase.ended);
    // Eight slots for three expected positions, so that surplus reports would be seen too; the
    // vector is then cut to the number returned.
    std::vector<int32_t> positions(8);
    positions.resize(OdUiScript_GetProgressPositions(0, positions.data(), 8));
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 4001, 8002}));
}

// A cancel at the report of frame i keeps frames before i filtered and i onwards untouched.
TEST_F(ConvolveDirectTest, CancelAtEachReportStopsBeforeItsFrame)
{
    const std::vector<float> taps = RandomTaps(9, 5, kBoostedTap);
    // The positions of the three reports in a run of 9000 frames; they equal sound frames here
    // because the selection starts at 0.
    const int32_t cancelledFrame[] = {0, 4001, 8002};
    for (int32_t report = 1; report <= 3; ++report) {
        SCOPED_TRACE("cancel at report " + std::to_string(report));
        OdUiScript_Reset();
        EditContext* ctx = MakeRandomSound(2, 9000, 8);
        OdUiScript_CancelProgressAt(report);
#if !defined(_WIN32)  // the headless heap counts its blocks; the real one does not
        const uint64_t liveBefore = HeadlessHeapLiveBlocks();
#endif
        ASSERT_EQ(ConvolveDirect(ctx, kPipelineLevels, taps.data(), 9, 0, 9000, "Filtering"), 1);
#if !defined(_WIN32)
        // The cancelled run has to give back its buffers just as a finished one does.
        EXPECT_EQ(HeadlessHeapLiveBlocks(), liveBefore);
#endif
        OdUiProgressPhase phase{};
        ASSERT_TRUE(OdUiScript_GetProgressPhase(0, &phase));
        EXPECT_TRUE(phase.ended);
        EXPECT_TRUE(phase.cancelled);
        const int32_t stop = cancelledFrame[report - 1];
        for (int32_t channel = 0; channel < 2; ++channel) {
            const std::vector<double> y = ConvolvedPlainly(OriginalSelection(channel), taps);
            int32_t wrong = 0;
            // Adds one for each wrong sample. Frames before `stop` must hold the finished filter
            // output, the rest their exact original values.
            for (int32_t f = 0; f < 9000; ++f)
                wrong += f < stop ? !RoundsTo(y[f], Now(f, channel)) : Now(f, channel) != Original(f, channel);
            EXPECT_EQ(wrong, 0) << "channel " << channel;
        }
    }
}

#if !defined(_WIN32)
// Refusing each of the run's heap requests in turn: the low-memory notice, no progress display,
// no sample changed, nothing left allocated.
TEST_F(ConvolveDirectTest, EachRefusedAllocationGivesMinusOneAndLeaksNothing)
{
    const std::vector<float> taps = RandomTaps(16, 6, kBoostedTap);
    for (const Layout& layout : {kLayouts[0], kLayouts[3]}) {
        SCOPED_TRACE(layout.name);
        EditContext* ctx = MakeRandomSound(layout.channels, 500);
        OdHostSound_SetChannelSelect(sound_, layout.channelSelect);
        const uint64_t liveBefore = HeadlessHeapLiveBlocks();
        const uint64_t requestsBefore = HeadlessHeapRequests();
        // A run with nothing refused first counts the requests, so the loop below can refuse each
        // of them by number.
        ASSERT_EQ(ConvolveDirect(ctx, kPipelineLevels, taps.data(), 16, 0, 500, "Filtering"), 0);
        const int32_t requests = static_cast<int32_t>(HeadlessHeapRequests() - requestsBefore);
        // Filtering both channels takes one request more than filtering one: 3 against 2.
        EXPECT_EQ(requests, layout.channelSelect == 2 ? 3 : 2);
        EXPECT_EQ(HeadlessHeapLiveBlocks(), liveBefore);

        for (int32_t refused = 1; refused <= requests; ++refused) {
            SCOPED_TRACE("request " + std::to_string(refused) + " refused");
            OdScript_Reset();
            OdUiScript_Reset();
            ctx = MakeRandomSound(layout.channels, 500);
            OdHostSound_SetChannelSelect(sound_, layout.channelSelect);
            const uint64_t liveBeforeRun = HeadlessHeapLiveBlocks();
            // Set only once the sound has been made, so that the numbering applies to the
            // convolver's own requests. It is cleared right after the run, before the checks.
            HeadlessHeapFailRequest(refused);
            EXPECT_EQ(ConvolveDirect(ctx, kPipelineLevels, taps.data(), 16, 0, 500, "Filtering"), -1);
            HeadlessHeapFailRequest(0);
            ASSERT_EQ(OdScript_MessageCount(), 1);
            OdMessage message{};
            ASSERT_EQ(OdScript_MessageAt(0, &message), 0);
            EXPECT_EQ(message.kind, ODL_MESSAGE_LOW_MEMORY);
            // A count of zero means that all the memory must be requested before the progress
            // phase is opened; a phase opened and then ended would still be counted.
            EXPECT_EQ(OdUiScript_ProgressPhaseCount(), 0);
            EXPECT_TRUE(Unchanged());
            EXPECT_EQ(HeadlessHeapLiveBlocks(), liveBeforeRun);
        }
    }
}
#endif

}  // namespace
