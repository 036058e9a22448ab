// The Paragraphic stream of the plug-ins: in 16-bit precision the process's own samples whatever
// the block sizes; in float precision the same sections on unrounded values.
#include <gtest/gtest.h>

#include <math.h>

#include <random>
#include <vector>

#include "paragraphic/biquad_stream.h"
#include "paragraphic/output_mix.h"
#include "paragraphic/paragraphic_presets.h"

namespace {

std::vector<int16_t> RandomSamples(size_t count, unsigned seed, int limit = 30000)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-limit, limit);
    std::vector<int16_t> samples(count);
    for (int16_t& s : samples)
        s = static_cast<int16_t>(sample(random));
    return samples;
}

// The process's result: one kernel call over the whole channel.
std::vector<int16_t> ProcessRun(const ParagraphicSettings& settings, std::vector<int16_t> samples)
{
    BiquadStream reference;
    PrepareBiquadStream(&reference, settings, 48000, 1, StreamPrecision::Sixteen);
    ChannelFilter& f = reference.filters[0];
    FilterFrames(samples.data(), 1, &reference.mix, f.bands, &f.lowShelf, &f.highShelf,
                 static_cast<int32_t>(samples.size()));
    return samples;
}

// The stream's output of both channels fed in blocks of `blockFrames`.
std::vector<std::vector<float>> Streamed(BiquadStream* stream, const std::vector<std::vector<float>>& input,
                                         size_t blockFrames)
{
    std::vector<std::vector<float>> output(2, std::vector<float>(input[0].size()));
    for (size_t at = 0; at < input[0].size(); at += blockFrames) {
        const float* in[2] = {input[0].data() + at, input[1].data() + at};
        float* out[2] = {output[0].data() + at, output[1].data() + at};
        RunBiquadStream(stream, in, out, static_cast<int32_t>(std::min(blockFrames, input[0].size() - at)));
    }
    return output;
}

std::vector<float> Scaled(const std::vector<int16_t>& samples)
{
    std::vector<float> values;
    for (int16_t s : samples)
        values.push_back(static_cast<float>(s / 32768.0));
    return values;
}

TEST(BiquadStream, SixteenBitsGivesTheProcessSamplesInAnyBlocks)
{
    for (int32_t row : {4, 8, 13}) {
        const ParagraphicSettings& settings = ParagraphicPresetAt(row)->settings;
        const std::vector<int16_t> left = RandomSamples(3000, 1), right = RandomSamples(3000, 2);
        const std::vector<int16_t> expected[2] = {ProcessRun(settings, left), ProcessRun(settings, right)};
        for (size_t block : {1, 256, 1000}) {
            BiquadStream stream;
            PrepareBiquadStream(&stream, settings, 48000, 2, StreamPrecision::Sixteen);
            const auto output = Streamed(&stream, {Scaled(left), Scaled(right)}, block);
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(output[c], Scaled(expected[c])) << "row " << row << ", blocks of " << block;
        }
    }
}

TEST(BiquadStream, FloatKeepsTheFractionsAndStaysWithinOneStep)
{
    const ParagraphicSettings& settings = ParagraphicPresetAt(4)->settings;
    // Quiet enough that the 16-bit run never clamps: only its truncation differs.
    const std::vector<int16_t> samples = RandomSamples(3000, 3, 4000);
    const std::vector<int16_t> expected = ProcessRun(settings, samples);
    BiquadStream stream;
    PrepareBiquadStream(&stream, settings, 48000, 2, StreamPrecision::Float);
    const auto output = Streamed(&stream, {Scaled(samples), Scaled(samples)}, 100);
    int fractional = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double value = output[0][i] * 32768.0;
        EXPECT_LT(fabs(value - expected[i]), 1.0) << i;  // truncation drops less than one step
        fractional += value != floor(value);
    }
    EXPECT_GT(fractional, 2900);
}

}  // namespace
