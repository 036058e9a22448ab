// The Paragraphic kernel on a stereo block with all four bands and both shelves in use: one
// channel, both channels in one pass, and the plain frame-by-frame reference of the same
// recurrences on one channel (same results, bit for bit), so that the tuning shows as a ratio.
// Items are channel-frames.
#include <benchmark/benchmark.h>

#include <string.h>

#include <vector>

#include "bench_signals.h"
#include "paragraphic/biquad_kernel.h"
#include "reference_kernel.h"

namespace {

constexpr int32_t kFrames = 1 << 16;

std::vector<int16_t> StereoNoise()
{
    return NoiseSamples(2 * kFrames, 12000);
}

template <typename Kernel>
void RunChannel(benchmark::State& state, Kernel kernel)
{
    ChannelFilter filter = FullParagraphicFilter();
    const std::vector<int16_t> input = StereoNoise();
    std::vector<int16_t> block = input;
    const OutputMix mix{1.0, 0.0};
    for (auto _ : state) {
        memcpy(block.data(), input.data(), block.size() * sizeof(int16_t));
        kernel(block.data(), mix, filter);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void FilterFramesAllSections(benchmark::State& state)
{
    RunChannel(state, [](int16_t* samples, const OutputMix& mix, ChannelFilter& f) {
        FilterFrames(samples, 2, &mix, f.bands, &f.lowShelf, &f.highShelf, kFrames);
    });
}

void PlainRecurrencesAllSections(benchmark::State& state)
{
    RunChannel(state, [](int16_t* samples, const OutputMix& mix, ChannelFilter& f) {
        ReferenceFilterFrames(samples, 2, mix, &f, kFrames);
    });
}

void RunStereoPass(benchmark::State& state, bool floor)
{
    ChannelFilter first = FullParagraphicFilter(floor);
    ChannelFilter second = first;
    const std::vector<int16_t> input = StereoNoise();
    std::vector<int16_t> block = input;
    const OutputMix mix{1.0, 0.0};
    for (auto _ : state) {
        memcpy(block.data(), input.data(), block.size() * sizeof(int16_t));
        FilterStereoFrames(block.data(), &mix, &first, &second, kFrames);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * kFrames);
}

void StereoPassAllSections(benchmark::State& state)
{
    RunStereoPass(state, false);
}

// The floor of bench/paragraphic_floor.sh: one band's chain.
void StereoPassOneBand(benchmark::State& state)
{
    RunStereoPass(state, true);
}

BENCHMARK(FilterFramesAllSections)->Unit(benchmark::kMicrosecond);
BENCHMARK(StereoPassAllSections)->Unit(benchmark::kMicrosecond);
BENCHMARK(StereoPassOneBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainRecurrencesAllSections)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
