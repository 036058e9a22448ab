// The switch between filters as a host's worker drives it: a requested design plays only once it
// is offered back on the audio thread, the old filter plays until then, and every filter that no
// longer plays goes back to the worker to be destroyed.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "eq_effect.h"
#include "headless_script.h"

namespace {

// The worker's side of a host: requests queue up; the test runs them on a thread of their own.
class QueuedWorker : public EqDesignRequester {
public:
    bool RequestDesign(const EqSettings& settings) override
    {
        designs.push_back(settings);
        return true;
    }
    bool RequestRelease(EqFilter* filter) override
    {
        releases.push_back(filter);
        return true;
    }

    std::vector<EqSettings> designs;
    std::vector<EqFilter*> releases;
};

EqSettings GraphicSettings(int32_t bandLevel)
{
    EqSettings settings{};
    settings.wordCount = 11;
    settings.words[0] = 0;  // low accuracy: 500 taps
    for (int32_t k = 1; k <= 10; ++k)
        settings.words[k] = k == 6 ? bandLevel : 0;
    settings.precision = StreamPrecision::Sixteen;
    return settings;
}

std::vector<float> Noise(size_t frames)
{
    std::vector<float> samples(frames);
    uint32_t state = 1;
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float>(static_cast<int32_t>(state >> 17) - 16384) / 32768.0f;
    }
    return samples;
}

TEST(EqEffect, AWorkerDesignPlaysOnlyOnceOfferedAndEveryFilterGoesBack)
{
    const uint64_t blocksBefore = HeadlessHeapLiveBlocks();
    constexpr int32_t kBlock = 256;
    const EqSettings first = GraphicSettings(60), second = GraphicSettings(-120);
    const std::vector<float> input = Noise(40 * kBlock);
    std::vector<float> output(input.size()), alone(input.size());
    {
        QueuedWorker worker;
        EqEffect effect(EqProcess::Graphic, 44100, 1);
        effect.UseRequester(&worker);
        // What the first filter alone makes of the whole input.
        EqFilter* reference = effect.Design(first);
        const float* in[1] = {input.data()};
        float* out[1] = {alone.data()};
        RunEqFilter(reference, in, out, static_cast<int32_t>(input.size()));
        DestroyEqFilter(reference);

        const auto run = [&](int32_t block, const EqSettings& wanted) {
            const float* blockIn[1] = {input.data() + block * kBlock};
            float* blockOut[1] = {output.data() + block * kBlock};
            effect.Run(wanted, blockIn, blockOut, kBlock);
        };
        run(0, first);  // designed at once: nothing played yet
        EXPECT_EQ(effect.Latency(), 499);
        EXPECT_TRUE(worker.designs.empty());
        run(1, second);
        ASSERT_EQ(worker.designs.size(), 1u);
        EXPECT_TRUE(worker.designs[0] == second);
        for (int32_t block = 2; block < 6; ++block)
            run(block, second);  // still asked for, not again
        EXPECT_EQ(worker.designs.size(), 1u);
        EqFilter* designed = nullptr;
        std::thread([&] { designed = effect.Design(worker.designs[0]); }).join();
        effect.Offer(designed, worker.designs[0]);
        for (int32_t block = 6; block < 40; ++block)
            run(block, second);
        ASSERT_EQ(worker.releases.size(), 1u) << "the first filter goes back once the second plays";
        for (EqFilter* filter : worker.releases)
            DestroyEqFilter(filter);
        EXPECT_EQ(effect.Status(), 0);
    }
    // Until the new filter has settled (its 500 taps and 499 frames of delay), the first plays.
    for (size_t t = 0; t < 6 * kBlock + 999; ++t)
        ASSERT_EQ(output[t], alone[t]) << t;
    size_t differ = 0;
    for (size_t t = 30 * kBlock; t < output.size(); ++t)
        differ += output[t] != alone[t];
    EXPECT_GT(differ, 2000u);
    EXPECT_EQ(HeadlessHeapLiveBlocks(), blocksBefore) << "a filter was not released";
}

// A host that sets the controls after activating (the design made at activation is then for
// other settings) still hears the new settings from the first frame: nothing has played yet,
// so there is nothing to fade from.
TEST(EqEffect, SettingsChangedBeforeTheFirstRunPlayFromItsFirstFrame)
{
    const EqSettings activated = GraphicSettings(60), wanted = GraphicSettings(-120);
    const std::vector<float> input = Noise(8192);
    std::vector<float> output(input.size()), alone(input.size());
    EqEffect effect(EqProcess::Graphic, 44100, 1);
    EqFilter* reference = effect.Design(wanted);
    const float* in[1] = {input.data()};
    float* aloneOut[1] = {alone.data()};
    RunEqFilter(reference, in, aloneOut, static_cast<int32_t>(input.size()));
    DestroyEqFilter(reference);
    effect.Prepare(activated);
    float* out[1] = {output.data()};
    effect.Run(wanted, in, out, static_cast<int32_t>(input.size()));
    EXPECT_EQ(output, alone);
}

}  // namespace
