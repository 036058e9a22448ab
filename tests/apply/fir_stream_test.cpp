// The plug-ins' streaming convolver against the selection's convolvers: the same kernel over the
// same 16-bit sound gives the same samples, delayed by the stream's delay, whatever the block
// sizes the stream is fed in.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "apply_fixture.h"
#include "apply/convolve_direct.h"
#include "apply/convolve_fft.h"
#include "apply/fir_stream.h"

namespace {

// Feeds one sound to a FirStream in blocks and to the selection convolver whole, then requires
// equal samples once the stream's delay is allowed for. Each case sets the kernel length, the
// channel count and the block size, and the kernel length decides which convolver is the
// reference. The input has to be copied out of the sound first, because the convolver overwrites
// it in place. A separate test covers float precision with values that 16-bit samples could not
// carry.
struct StreamCase {
    int32_t taps;
    int32_t channels;
    int32_t blockFrames;
};

class FirStreamTest : public ApplyTest, public ::testing::WithParamInterface<StreamCase> {};

// The seed is the count, so each kernel length has its own repeatable taps.
std::vector<float> RandomTaps(int32_t count)
{
    std::mt19937 generator(static_cast<unsigned>(count));
    std::uniform_real_distribution<float> tap(-0.2f, 0.2f);
    std::vector<float> taps(static_cast<size_t>(count));
    for (float& t : taps)
        t = tap(generator);
    return taps;
}

// The stream's output of every channel, fed in blocks of `blockFrames` frames.
std::vector<std::vector<float>> Streamed(FirStream* stream, const std::vector<std::vector<float>>& input,
                                         int32_t blockFrames)
{
    const int32_t frames = static_cast<int32_t>(input[0].size());
    std::vector<std::vector<float>> output(input.size(), std::vector<float>(input[0].size()));
    for (int32_t at = 0; at < frames; at += blockFrames) {
        // Room for two channels, the most that the cases use; a mono stream leaves the second
        // pointer null.
        const float* in[2] = {};
        float* out[2] = {};
        for (size_t c = 0; c < input.size(); ++c) {
            in[c] = input[c].data() + at;
            out[c] = output[c].data() + at;
        }
        // The last block may be shorter: 2345 frames in blocks of 1000 go in as 1000, 1000 and
        // 345.
        RunFirStream(stream, in, out, std::min(blockFrames, frames - at));
    }
    return output;
}

TEST_P(FirStreamTest, GivesTheSelectionConvolversSamplesLate)
{
    const StreamCase c = GetParam();
    constexpr int32_t kFrames = 2345;
    EditContext* ctx = MakeRandomSound(c.channels, kFrames, 7);
    const std::vector<float> taps = RandomTaps(c.taps);
    // Filled before the convolver runs, while the sound still holds its originals. Dividing a
    // 16-bit sample by 32768 is exact in a float, so both sides start from the same values.
    std::vector<std::vector<float>> input(static_cast<size_t>(c.channels));
    for (int32_t ch = 0; ch < c.channels; ++ch)
        for (int32_t f = 0; f < kFrames; ++f)
            input[ch].push_back(static_cast<float>(OdHostSound_GetSample(sound_, f, ch) / 32768.0));

    const auto convolve = c.taps > DIRECT_CONVOLUTION_MAX_TAPS ? ConvolveFft : ConvolveDirect;
    ASSERT_EQ(convolve(ctx, kFirPipelineLevels, taps.data(), c.taps, 0, kFrames, "t"), 0);
    FirStream* stream = CreateFirStream(taps.data(), c.taps, c.channels, StreamPrecision::Sixteen, kFirPipelineLevels);
    ASSERT_NE(stream, nullptr);
    const int32_t delay = FirStreamDelay(stream);
    // A kernel above the limit comes out taps - 1 frames late, a shorter one without delay. The
    // limit is the same one that chose the convolver above.
    EXPECT_EQ(delay, c.taps > DIRECT_CONVOLUTION_MAX_TAPS ? c.taps - 1 : 0);
    const auto output = Streamed(stream, input, c.blockFrames);
    DestroyFirStream(stream);

    int32_t wrong = 0;
    for (int32_t ch = 0; ch < c.channels; ++ch) {
        for (int32_t f = 0; f < kFrames; ++f) {
            // The sound now holds the convolver's output, so stream frame f is compared with its
            // frame f - delay. The frames before the delay has passed must be exactly zero.
            const double expected = f < delay ? 0 : OdHostSound_GetSample(sound_, f - delay, ch);
            if (output[ch][f] * 32768.0 != expected && ++wrong <= 3)
                ADD_FAILURE() << "channel " << ch << " frame " << f << ": " << output[ch][f] * 32768.0 << " for "
                              << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The blocks are single frames, shorter than the kernel, equal to it and twice its length, so
// block edges fall at many places relative to the kernel.
INSTANTIATE_TEST_SUITE_P(KernelsAndBlocks, FirStreamTest,
                         ::testing::Values(StreamCase{31, 1, 1}, StreamCase{127, 2, 100}, StreamCase{128, 1, 1},
                                           StreamCase{128, 2, 128}, StreamCase{500, 2, 1000}, StreamCase{1000, 1, 7}));

// Float precision keeps what 16 bits would round away: a quarter-step input through a unit tap
// comes back as it went in.
TEST_F(FirStreamTest, FloatPrecisionKeepsTheLowBits)
{
    const float unit = 1.0f;
    FirStream* stream = CreateFirStream(&unit, 1, 1, StreamPrecision::Float, kFirPipelineLevels);
    ASSERT_NE(stream, nullptr);
    // The first value is a quarter of one 16-bit step and the second lies beyond full scale. All
    // three are exact in a float, so the checks can ask for equality.
    const float in[3] = {0.25f / 32768.0f, -1.5f, 0.5f};
    float out[3];
    const float* ins[1] = {in};
    float* outs[1] = {out};
    RunFirStream(stream, ins, outs, 3);
    DestroyFirStream(stream);
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[1], -1.5f);  // no saturation inside
    EXPECT_EQ(out[2], 0.5f);
}

}  // namespace
