// The design core's worst cases: a 512-tap Remez design (a 973-tap estimate clamped to the
// limit), the high-pass of the same estimate (clamped to 511), and a 2000-tap curve design at
// 44.1 kHz. `design_bench --taps NAME` prints the taps of one case instead, one a line, for the
// peer comparison in remez_peer.py.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <string.h>

#include "design/design_codes.h"
#include "design/design_filter.h"
#include "design_requests.h"
#include "glue/host_design_progress.h"
#include "odl_ui_script.h"

namespace {

struct BenchCase {
    const char* name;
    FilterDesignSpec (*request)();
    float rate;
};

// 100 to 150 Hz at 22050 Hz, -60 dB: the length estimate is 973 taps.
FilterDesignSpec LowPass512()
{
    return ParametricRequest(STYLE_LOW_PASS, 100.0f, 150.0f);
}

FilterDesignSpec HighPass511()
{
    return ParametricRequest(STYLE_HIGH_PASS, 100.0f, 150.0f);
}

// The Graphic EQ's "boost bass around 125 Hz by 6 dB" at high accuracy: 2000 taps.
FilterDesignSpec Curve2000()
{
    const double gains[EQ_BANDS_PER_SET] = {0, 1.5, 6, 1.5, 0, 0, 0, 0, 0, 0};
    return CurveRequest(gains, 2);
}

const BenchCase kCases[] = {
    {"remez_lowpass_512", LowPass512, 22050.0f},
    {"remez_highpass_511", HighPass511, 22050.0f},
    {"curve_2000", Curve2000, 44100.0f},
};

void RunDesign(benchmark::State& state, const BenchCase& c)
{
    FirKernel* kernel = nullptr;
    int32_t taps = 0;
    for (auto _ : state) {
        FilterDesignSpec spec = c.request();
        if (DesignFilter(&spec, SignalFormat{0, c.rate}, &kernel) != DESIGN_OK) {
            state.SkipWithError("design failed");
            break;
        }
        taps = kernel->tapCount;
        ReleaseKernel(&kernel);
    }
    state.counters["taps"] = taps;
}

int PrintTaps(const char* name)
{
    for (const BenchCase& c : kCases) {
        if (strcmp(c.name, name) != 0)
            continue;
        FilterDesignSpec spec = c.request();
        FirKernel* kernel = nullptr;
        const int32_t code = DesignFilter(&spec, SignalFormat{0, c.rate}, &kernel);
        if (code != DESIGN_OK) {
            fprintf(stderr, "design %s failed with %d\n", name, code);
            return 1;
        }
        for (int32_t i = 0; i < kernel->tapCount; ++i)
            printf("%.9g\n", kernel->floatTaps[i]);
        ReleaseKernel(&kernel);
        return 0;
    }
    fprintf(stderr, "no case %s\n", name);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    OdUi_SetProgressBarMode(OD_PROGRESS_BAR_NEVER);
    BindHostDesignProgress();
    if (argc == 3 && strcmp(argv[1], "--taps") == 0)
        return PrintTaps(argv[2]);
    for (const BenchCase& c : kCases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) {
            RunDesign(state, c);
        })->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
