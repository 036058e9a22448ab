// The cost per frame of each process's filtering call, built in both trees so that the Windows
// DLL's code under Wine and the native build can be set side by side (bench/wine_vs_native.sh):
// the FFT block convolution with a Graphic-length and a Parametric-length kernel, the direct
// convolution, and the Paragraphic kernel on one channel and on both. No Google Benchmark here,
// since the cross build has none: each call runs `rounds` times over the same stereo sound and
// the median counts.
//
//   process_call_bench [SECONDS] [ROUNDS]     prints one line per call: NAME NANOSECONDS-PER-FRAME
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "bench_signals.h"
#include "paragraphic/biquad_design.h"
#include "paragraphic/biquad_kernel.h"
#include "apply/convolve_direct.h"
#include "apply/convolve_fft.h"
#include "host_scripts.h"
#include "abi/host_user.h"
#include "odl_host_sound.h"
#include "paragraphic/paragraphic_presets.h"
#include "paragraphic_sections.h"
#include "glue/plugin_progress.h"

namespace {

// All four bands and both shelves in use, as bench/paragraphic_vs_sox.sh sets them.
ChannelFilter FullParagraphicFilter()
{
    ParagraphicSettings s = ParagraphicDefaults();
    TurnEverySectionOn(s);
    EditContext context;
    memset(&context, 0, sizeof context);
    context.sampleRate = 44100;
    ChannelFilter filter;
    DesignParagraphicFilter(&context, &s, &filter);
    return filter;
}

class Bench {
public:
    Bench(int32_t frames, int rounds)
        : frames_(frames), rounds_(rounds), noise_(NoiseSamples(2 * static_cast<size_t>(frames), 12000))
    {
        ResetHostScripts();
        ProgressPrepare(nullptr, &gProgressRecord, 0, 0, 0);
        sound_ = OdHostSound_Create(2, 44100, frames, noise_.data());
    }

    ~Bench()
    {
        OdHostSound_Destroy(sound_);
        ProgressUnprepare(&gProgressRecord);
    }

    // The median over the rounds of one call on a fresh copy of the sound, per frame.
    void Time(const char* name, const std::function<void(EditContext*, int16_t*)>& call)
    {
        std::vector<double> seconds;
        for (int r = 0; r < rounds_; ++r) {
            std::copy(noise_.begin(), noise_.end(), OdHostSound_Data(sound_));
            const auto start = std::chrono::steady_clock::now();
            call(OdHostSound_Context(sound_), OdHostSound_Data(sound_));
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(seconds.begin(), seconds.end());
        printf("%-28s %9.2f\n", name, seconds[seconds.size() / 2] * 1e9 / frames_);
        fflush(stdout);
    }

    int32_t Frames() const { return frames_; }

private:
    int32_t frames_;
    int rounds_;
    std::vector<int16_t> noise_;
    OdHostSound* sound_ = nullptr;
};

void TimeConvolver(Bench& bench, const char* name, int32_t tapCount, bool fft)
{
    const std::vector<float> taps = SincTaps(tapCount);
    const int32_t frames = bench.Frames();
    bench.Time(name, [&](EditContext* ctx, int16_t*) {
        const MixLevels levels{0, -90};
        if (fft)
            ConvolveFft(ctx, levels, taps.data(), tapCount, 0, frames, "bench");
        else
            ConvolveDirect(ctx, levels, taps.data(), tapCount, 0, frames, "bench");
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 20.0;
    const int rounds = argc > 2 ? atoi(argv[2]) : 5;
    if (!(seconds > 0 && seconds <= 600) || rounds < 1) {
        fprintf(stderr, "usage: process_call_bench [SECONDS] [ROUNDS]\n");
        return 2;
    }
    Bench bench(static_cast<int32_t>(seconds * 44100), rounds);
    TimeConvolver(bench, "graphic fft 2000 taps", 2000, true);
    TimeConvolver(bench, "parametric fft 499 taps", 499, true);
    TimeConvolver(bench, "parametric fft 273 taps", 273, true);
    TimeConvolver(bench, "parametric direct 127 taps", 127, false);
    TimeConvolver(bench, "parametric direct 39 taps", 39, false);

    const ChannelFilter designed = FullParagraphicFilter();
    const OutputMix mix{1.0, 0.0};
    const int32_t frames = bench.Frames();
    bench.Time("paragraphic both channels", [&](EditContext*, int16_t* samples) {
        ChannelFilter first = designed, second = designed;
        FilterStereoFrames(samples, &mix, &first, &second, frames);
    });
    bench.Time("paragraphic one channel", [&](EditContext*, int16_t* samples) {
        ChannelFilter filter = designed;
        FilterFrames(samples, 2, &mix, filter.bands, &filter.lowShelf, &filter.highShelf, frames);
    });
    return 0;
}
