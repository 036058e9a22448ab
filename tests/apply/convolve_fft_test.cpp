// Overlap-add block convolution through the host's FFT, against the plainly summed filter plus
// the dry trace at -90 dB.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "apply_fixture.h"
#include "convolver_cases.h"
#include "apply/convolve_fft.h"
#include "misaligned_stack.h"
#include "fft_script.h"
#include "plain_convolution.h"
#if !defined(_WIN32)
#include "headless_script.h"
#endif

namespace {

// Checks ConvolveFft, which filters a selection block by block through a transform, together with
// its helpers FftLengthForTaps and MultiplySpectra. The convolver tests mostly make a sound with
// SelectedSound, run the filter and let CountWrong compare the result with the plain sum plus a
// faint share of the input. Others count the host's sample calls, progress reports, heap blocks
// and transform handles to pin down how the run proceeds and what it leaves behind. The transform
// backend is state shared between tests, so TearDown puts the default back.
const MixLevels kPipelineLevels{0, -90};
// An amplitude ratio: 10 to the power -4.5, about 0.0000316. A sample of 30000 thus adds about
// 0.95, and one of 100 only about 0.003.
const double kDryWeight = pow(10.0, -90.0 / 20.0);

// The tap that carries the extra gain.
constexpr int32_t kBoostedTap = 3;

class ConvolveFftTest : public ApplyTest {
protected:
    // Runs after each test, even one cut short by a failed ASSERT, so a backend chosen by a test
    // does not reach the next. A transform handle still alive here fails the test that left it.
    void TearDown() override
    {
        EXPECT_EQ(OdSigScript_LiveFftHandles(), 0);
        OdSigScript_SetFftBackend(OD_SIG_FFT_DEFAULT);
        ApplyTest::TearDown();
    }

    // Takes a length and turns it into the inclusive end the host expects: start 10 and length 100
    // select frames 10 to 109.
    EditContext* SelectedSound(const Layout& layout, int32_t frames, int32_t start, int32_t length, unsigned seed)
    {
        EditContext* ctx = MakeRandomSound(layout.channels, frames, seed);
        OdHostSound_SetSelection(sound_, start, start + length - 1);
        OdHostSound_SetChannelSelect(sound_, layout.channelSelect);
        return ctx;
    }

    // Selected frames before `writtenEnd` carry filter plus dry trace, all others are as they were.
    // Returns the number of wrong samples, reporting the first few.
    int32_t CountWrong(const Layout& layout, const std::vector<float>& taps, int32_t writtenEnd = INT32_MAX)
    {
        const EditContext* ctx = OdHostSound_Context(sound_);
        int32_t wrong = 0;
        for (int32_t channel = 0; channel < layout.channels; ++channel) {
            const std::vector<int16_t> x = OriginalSelection(channel);
            const std::vector<double> y = ConvolvedPlainly(x, taps);
            for (int32_t f = 0; f < OdHostSound_Frames(sound_); ++f) {
                // `writtenEnd` is a frame of the sound, not an offset into the selection. Its
                // default, INT32_MAX, sets no limit, which suits a run that finished.
                const bool written =
                    f >= ctx->selStart && f <= ctx->selEnd && f < writtenEnd && Processes(layout, channel);
                // Negative for frames before the selection, so it may index y and x only where
                // `written` holds.
                const int32_t t = f - ctx->selStart;
                // The dry share is added before the single rounding. Rounded by itself it would
                // often vanish: 100.4 + 0.2 gives 101, while 100 + 0 stays at 100.
                const bool right = written ? RoundsTo(y[t] + kDryWeight * x[t], Now(f, channel))
                                           : Now(f, channel) == Original(f, channel);
                // The count spans all channels, so at most three samples are described for the
                // whole sound, while the returned number still includes the rest.
                if (!right && ++wrong <= 3)
                    ADD_FAILURE() << "frame " << f << " channel " << channel << ": " << Now(f, channel)
                                  << (written ? " for " + std::to_string(y[t] + kDryWeight * x[t]) : " changed");
            }
        }
        return wrong;
    }

    // Reads the positions of phase 0, the first one recorded. The vector is cut to the number
    // returned, so comparing it with a list also checks how many reports there were.
    std::vector<int32_t> ReportedPositions()
    {
        std::vector<int32_t> positions(64);
        positions.resize(OdUiScript_GetProgressPositions(0, positions.data(), 64));
        return positions;
    }
};

TEST(FftLength, IsThePowerOfTwoThatHoldsAFullLinearConvolution)
{
    // A block as long as the kernel gives 2 x taps - 1 output samples. For 128 taps that is 255,
    // which fits in 256; for 129 it is 257, which needs 512. A single tap still gets length 2.
    const int32_t cases[][2] = {{128, 256}, {129, 512}, {500, 1024}, {1000, 2048}, {2000, 4096}, {2, 4}, {1, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(FftLengthForTaps(c[0]), c[1]) << c[0] << " taps";
}

TEST(MultiplySpectra, MultipliesTheRealTermsThenEachBinAsAComplexNumber)
{
    // Elements 0 and 1 are two separate real terms, multiplied each on its own: 2 x 5 = 10 and 3 x
    // -1 = -3. From element 2 on, the values are pairs of real and imaginary part.
    double spectrum[] = {2, 3, 1, 2, -1, 0.5, 0, 1};
    double kernel[] = {5, -1, 3, -4, 2, 2, 1, 0};
    EXPECT_EQ(MultiplySpectra(99, spectrum, 8, kernel), 1);
    // (1 + 2i)(3 - 4i) = 11 + 2i; (-1 + 0.5i)(2 + 2i) = -3 - i; i x 1 = i.
    const double expected[] = {10, -3, 11, 2, -3, -1, 0, 1};
    // Exact comparison is sound here, since all these products and sums are small multiples of a
    // half, which a double holds without rounding.
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(spectrum[j], expected[j]) << j;

    // Reuses the kernel of the first call, so the results 10 and -3 also show that the
    // multiplication left its first two terms alone. The two sevens lie beyond the given length
    // and must not be touched.
    double shortest[] = {2, 3, 7, 7};
    MultiplySpectra(0, shortest, 2, kernel);
    EXPECT_EQ(shortest[0], 10);
    EXPECT_EQ(shortest[1], -3);
    EXPECT_EQ(shortest[2], 7);  // n = 2 holds only the two real terms
}

#if defined(ODL_MISALIGNED_CALLS)
// The bins two at a time in 256-bit registers, where the processor has AVX, from a stack of every
// alignment a 32-bit Windows caller can leave: each bin is the complex product of the scalar rule.
TEST(MultiplySpectra, GivesEachBinsComplexProductWhateverTheStackAlignment)
{
    // Besides the two real terms, 64 elements hold 31 complex bins. Taken two at a time they make
    // 15 pairs and one left over, so the remainder is exercised as well.
    constexpr int32_t n = 64;
    for (int32_t offset : kStackOffsets) {
        double spectrum[n], kernel[n];
        for (int32_t j = 0; j < n; ++j) {
            // Both arrays hold small multiples of an eighth, so the products come out exact and
            // can be compared for equality. The offset enters the values, which gives each
            // alignment its own data.
            spectrum[j] = 0.25 * (j % 7) - 0.5 * offset;
            kernel[j] = 1.5 - 0.125 * (j % 5);
        }
        // Worked out before the call, because MultiplySpectra overwrites `spectrum` with the
        // products.
        double expected[n];
        expected[0] = spectrum[0] * kernel[0];
        expected[1] = spectrum[1] * kernel[1];
        for (int32_t j = 2; j < n; j += 2) {
            expected[j] = spectrum[j] * kernel[j] - spectrum[j + 1] * kernel[j + 1];
            expected[j + 1] = spectrum[j] * kernel[j + 1] + spectrum[j + 1] * kernel[j];
        }
        auto multiply = [&] { MultiplySpectra(0, spectrum, n, kernel); };
        RunAtStackOffset(multiply, offset);
        for (int32_t j = 0; j < n; ++j)
            ASSERT_EQ(spectrum[j], expected[j]) << "bin element " << j << ", stack at 32n + " << offset;
    }
}
#endif

// Lengths shorter than, equal to, a multiple of and not a multiple of the kernel, on every layout
// and cache window, with the selection after nonzero frames and before more of them.
TEST_F(ConvolveFftTest, FiltersEverySelectionLayoutAndCacheWindowAsThePlainSum)
{
    const CacheWindow windows[] = {CacheWindow::Whole, CacheWindow::Partial, CacheWindow::Absent};
    // 128 taps fill a transform of 256 almost wholly, with 255 output samples for a full block,
    // while 500 taps need 999 and leave unused room in 1024.
    for (int32_t tapCount : {128, 500}) {
        const std::vector<float> taps = RandomTaps(tapCount, tapCount, kBoostedTap);
        // For 128 taps these are 67, 128, 384 and 401 frames: a part of one block, exactly one,
        // exactly three, and three with 17 frames over.
        for (int32_t length : {tapCount / 2 + 3, tapCount, 3 * tapCount, 3 * tapCount + 17}) {
            for (const Layout& layout : kLayouts) {
                for (CacheWindow window : windows) {
                    SCOPED_TRACE(std::to_string(tapCount) + " taps, " + std::to_string(length) + " frames, " +
                                 layout.name + ", cache " + std::to_string(static_cast<int>(window)));
                    OdScript_Reset();
                    EditContext* ctx = SelectedSound(layout, length + 50, 21, length, length + tapCount);
                    PlaceCache(window);
                    ASSERT_EQ(ConvolveFft(ctx, kPipelineLevels, taps.data(), tapCount, 21, length, "Filtering"), 0);
                    EXPECT_EQ(CountWrong(layout, taps), 0);
                }
            }
        }
    }
}

TEST_F(ConvolveFftTest, LongKernelAcrossSeveralBlocks)
{
    const std::vector<float> taps = RandomTaps(2000, 11, kBoostedTap);
    // The selection is two and a half kernels long and more, 2 x 2000 + 1100, with 500 frames
    // before it and 400 after it that must stay as they were.
    EditContext* ctx = SelectedSound(kLayouts[3], 6000, 500, 5100, 12);
    ASSERT_EQ(ConvolveFft(ctx, kPipelineLevels, taps.data(), 2000, 500, 5100, "Graphic EQ"), 0);
    EXPECT_EQ(CountWrong(kLayouts[3], taps), 0);
}

TEST_F(ConvolveFftTest, BothTransformsGiveTheSameSamples)
{
    if (!OdSigScript_HasFftw())
        GTEST_SKIP() << "only our own transform is built in";
    for (int32_t tapCount : {500, 2000}) {
        SCOPED_TRACE(std::to_string(tapCount) + " taps");
        const std::vector<float> taps = RandomTaps(tapCount, 13, kBoostedTap);
        std::vector<std::vector<int16_t>> results;
        for (int32_t backend : {OD_SIG_FFT_OWN, OD_SIG_FFT_FFTW}) {
            ASSERT_EQ(OdSigScript_SetFftBackend(backend), 0);
            // The same seed for both backends gives both the same input; the backend has to be
            // chosen before the run that is to use it.
            EditContext* ctx = SelectedSound(kLayouts[3], 30000, 0, 30000, 14);
            ASSERT_EQ(ConvolveFft(ctx, kPipelineLevels, taps.data(), tapCount, 0, 30000, "Filtering"), 0);
            const int16_t* data = OdHostSound_Data(sound_);
            // Copies the samples out before the next pass makes a new sound. 30000 frames of two
            // channels are 60000 values.
            results.emplace_back(data, data + 60000);
        }
        int32_t differing = 0;
        for (size_t i = 0; i < results[0].size(); ++i)
            differing += results[0][i] != results[1][i];
        // Equality is asked of the rounded 16-bit samples, not of the transforms' own doubles,
        // which may differ in their last bits.
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(ConvolveFftTest, UnitKernelAddsTheDryTraceAtMinus90Db)
{
    std::vector<float> unit(128, 0.0f);
    unit[0] = 1.0f;
    EditContext* ctx = MakeSound(1, {32767, 30000, -30000, -32768, 100, 0});
    ASSERT_EQ(ConvolveFft(ctx, kPipelineLevels, unit.data(), 128, 0, 6, "Filtering"), 0);
    // With a unit kernel the filter returns its input, so only the trace can show. 30000 + 0.95
    // rounds to 30001, 100 + 0.003 stays at 100, and the two full-scale samples cannot go further
    // and stay at their limits.
    const int32_t expected[] = {32767, 30001, -30001, -32768, 100, 0};
    for (int32_t f = 0; f < 6; ++f)
        EXPECT_EQ(Now(f, 0), expected[f]) << f;
}

// A selection shorter than the kernel is one block, read and written once; the closing sample
// call of a finished run follows.
TEST_F(ConvolveFftTest, ShortSelectionIsOneBlock)
{
    const std::vector<float> taps = RandomTaps(500, 15, kBoostedTap);
    EditContext* ctx = SelectedSound(kLayouts[0], 120, 10, 100, 16);
    // Without the cache each sample passes through the host's sample calls, so the counts below
    // show exactly how many frames were read and written.
    OdHostSound_CacheOff(sound_);
    ASSERT_EQ(ConvolveFft(ctx, kPipelineLevels, taps.data(), 500, 10, 100, "Filtering"), 0);
    EXPECT_EQ(CountWrong(kLayouts[0], taps), 0);
    // The report gives the 100 frames actually read, not the 500 of the kernel.
    EXPECT_EQ(ReportedPositions(), std::vector<int32_t>{100});
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 101);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_SET), 100);
    // Calls of both kinds share one numbering, so the last of the 201 has index 200. It reads
    // frame 0, which lies outside the selection from 10 to 109 and so cannot be one of the
    // filter's own reads.
    const int32_t calls = OdScript_SampleCallCount(ODL_SAMPLE_GET) + OdScript_SampleCallCount(ODL_SAMPLE_SET);
    OdSampleCall last{};
    ASSERT_EQ(OdScript_SampleCallAt(calls - 1, &last), 0);
    EXPECT_EQ(last.kind, ODL_SAMPLE_GET);
    EXPECT_EQ(last.frame, 0);
    EXPECT_EQ(last.channel, 0);
    EXPECT_EQ(last.mode, 1);
}

TEST_F(ConvolveFftTest, MultipleOfTheKernelWritesExactlyTheSelection)
{
    const std::vector<float> taps = RandomTaps(128, 17, kBoostedTap);
    EditContext* ctx = SelectedSound(kLayouts[3], 3 * 128 + 40, 20, 3 * 128, 18);
    OdHostSound_CacheOff(sound_);
    ASSERT_EQ(ConvolveFft(ctx, kPipelineLevels, taps.data(), 128, 20, 3 * 128, "Filtering"), 0);
    // Two channels of 384 frames make 768 writes. The filter's tail past the last block must not
    // be written, nor an empty fourth block processed; either would raise the count.
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_SET), 2 * 3 * 128);
    EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 2 * 3 * 128 + 1);
    EXPECT_EQ(CountWrong(kLayouts[3], taps), 0);
}

TEST_F(ConvolveFftTest, ReportsAfterTheFirstBlockThenOnceAtLeast4000FramesMoreAreRead)
{
    const std::vector<float> taps = RandomTaps(128, 19, kBoostedTap);
    EditContext* ctx = SelectedSound(kLayouts[1], 10000, 0, 10000, 20);
    ASSERT_EQ(ConvolveFft(ctx, kPipelineLevels, taps.data(), 128, 0, 10000, "Graphic EQ"), 0);
    OdUiProgressPhase phase{};
    ASSERT_TRUE(OdUiScript_GetProgressPhase(0, &phase));
    EXPECT_STREQ(phase.title, "Graphic EQ");
    EXPECT_EQ(phase.total, 10000);
    EXPECT_TRUE(phase.ended);
    // Blocks are 128 frames, and 32 of them are the fewest that reach 4000, so reports come 4096
    // frames apart: 128, 4224, 8320. The next would be at 12416, past the end.
    EXPECT_EQ(ReportedPositions(), (std::vector<int32_t>{128, 4224, 8320}));
}

// A cancel at a report leaves the block just read and all later ones unwritten.
TEST_F(ConvolveFftTest, CancelAtEachReportKeepsOnlyTheBlocksBeforeIt)
{
    const std::vector<float> taps = RandomTaps(128, 21, kBoostedTap);
    // A report's position includes the block just read, which is not yet written, so the first
    // unwritten frame lies one block earlier: 0, 4096 and 8192.
    const int32_t firstUnwritten[] = {0, 4224 - 128, 8320 - 128};
    for (int32_t report = 1; report <= 3; ++report) {
        SCOPED_TRACE("cancel at report " + std::to_string(report));
        OdScript_Reset();
        OdUiScript_Reset();
        EditContext* ctx = SelectedSound(kLayouts[3], 10000, 0, 10000, 22);
        OdUiScript_CancelProgressAt(report);
#if !defined(_WIN32)  // the headless heap counts its blocks; the real one does not
        const uint64_t liveBefore = HeadlessHeapLiveBlocks();
#endif
        ASSERT_EQ(ConvolveFft(ctx, kPipelineLevels, taps.data(), 128, 0, 10000, "Filtering"), 1);
#if !defined(_WIN32)
        EXPECT_EQ(HeadlessHeapLiveBlocks(), liveBefore);
#endif
        EXPECT_EQ(CountWrong(kLayouts[3], taps, firstUnwritten[report - 1]), 0);
        EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 0);  // no closing call
        OdUiProgressPhase phase{};
        ASSERT_TRUE(OdUiScript_GetProgressPhase(0, &phase));
        EXPECT_TRUE(phase.ended);
        EXPECT_TRUE(phase.cancelled);
        if (report == 1) {
            EXPECT_TRUE(Unchanged());
        }
    }
}

#if !defined(_WIN32)
// Refusing each of the run's heap requests in turn: the low-memory notice, the progress phase
// ended, no sample changed, no block or FFT handle left behind.
TEST_F(ConvolveFftTest, EachRefusedAllocationGivesMinusOneAndLeaksNothing)
{
    const std::vector<float> taps = RandomTaps(128, 23, kBoostedTap);
    for (const Layout& layout : {kLayouts[0], kLayouts[3]}) {
        SCOPED_TRACE(layout.name);
        EditContext* ctx = SelectedSound(layout, 700, 0, 700, 24);
        const uint64_t liveBefore = HeadlessHeapLiveBlocks();
        const uint64_t requestsBefore = HeadlessHeapRequests();
        ASSERT_EQ(ConvolveFft(ctx, kPipelineLevels, taps.data(), 128, 0, 700, "Filtering"), 0);
        const int32_t requests = static_cast<int32_t>(HeadlessHeapRequests() - requestsBefore);
        // The second channel costs three further requests: 7 in all, against 4 for a single
        // channel.
        EXPECT_EQ(requests, layout.channelSelect == 2 ? 7 : 4);
        EXPECT_EQ(HeadlessHeapLiveBlocks(), liveBefore);

        for (int32_t refused = 1; refused <= requests; ++refused) {
            SCOPED_TRACE("request " + std::to_string(refused) + " refused");
            OdScript_Reset();
            OdUiScript_Reset();
            ctx = SelectedSound(layout, 700, 0, 700, 24);
            const uint64_t liveBeforeRun = HeadlessHeapLiveBlocks();
            HeadlessHeapFailRequest(refused);
            EXPECT_EQ(ConvolveFft(ctx, kPipelineLevels, taps.data(), 128, 0, 700, "Filtering"), -1);
            HeadlessHeapFailRequest(0);
            ASSERT_EQ(OdScript_MessageCount(), 1);
            OdMessage message{};
            ASSERT_EQ(OdScript_MessageAt(0, &message), 0);
            EXPECT_EQ(message.kind, ODL_MESSAGE_LOW_MEMORY);
            OdUiProgressPhase phase{};
            ASSERT_TRUE(OdUiScript_GetProgressPhase(0, &phase));
            EXPECT_TRUE(phase.ended);
            // Here the phase is already open when memory is refused, unlike in the direct
            // convolver, so it must be ended again; no position may have been reported by then.
            EXPECT_EQ(phase.positionCount, 0);
            EXPECT_TRUE(Unchanged());
            EXPECT_EQ(OdScript_SampleCallCount(ODL_SAMPLE_GET), 0);
            EXPECT_EQ(HeadlessHeapLiveBlocks(), liveBeforeRun);
            EXPECT_EQ(OdSigScript_LiveFftHandles(), 0);
        }
    }
}
#endif

}  // namespace
