// The FIR engine's block convolution over a long stereo selection, and the host's two real
// transforms on their own. Run with --benchmark_filter to pick one; the FFT choice is the
// benchmark's second argument (1 FFTW, 2 our own). ODL_SIMD=sse2 holds every path to SSE2.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <vector>

#include "bench_signals.h"
#include "apply/convolve_direct.h"
#include "apply/convolve_fft.h"
#include "fft_script.h"
#include "host_scripts.h"
#include "abi/host_signal_fft.h"
#include "abi/host_user.h"
#include "odl_host_script.h"
#include "odl_host_sound.h"
#include "odl_ui_script.h"
#include "glue/plugin_progress.h"

namespace {

constexpr int32_t kSelectionFrames = 60 * 44100;  // one minute of stereo at 44.1 kHz

class QuietHost {
public:
    QuietHost()
    {
        ResetHostScripts();
        ProgressPrepare(nullptr, &gProgressRecord, 0, 0, 0);
    }
    ~QuietHost()
    {
        ProgressUnprepare(&gProgressRecord);
        OdSigScript_SetFftBackend(OD_SIG_FFT_DEFAULT);
    }
};

using Convolver = int32_t (*)(EditContext*, MixLevels, const float*, int32_t, int32_t, int32_t, const char*);

void RunOnStereoSelection(benchmark::State& state, Convolver convolve)
{
    QuietHost host;
    const int32_t tapCount = static_cast<int32_t>(state.range(0));
    if (state.range(1) && OdSigScript_SetFftBackend(static_cast<int32_t>(state.range(1))) != 0) {
        state.SkipWithError("FFT not built in");
        return;
    }
    const std::vector<int16_t> noise = NoiseSamples(2 * static_cast<size_t>(kSelectionFrames), 20000);
    const std::vector<float> taps = SincTaps(tapCount);
    OdHostSound* sound = OdHostSound_Create(2, 44100, kSelectionFrames, noise.data());
    EditContext* ctx = OdHostSound_Context(sound);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(noise.begin(), noise.end(), OdHostSound_Data(sound));
        state.ResumeTiming();
        benchmark::DoNotOptimize(convolve(ctx, MixLevels{0, -90}, taps.data(), tapCount, 0, kSelectionFrames, "Bench"));
    }
    state.SetItemsProcessed(state.iterations() * kSelectionFrames);
    OdHostSound_Destroy(sound);
}

void BM_ConvolveFft(benchmark::State& state)
{
    RunOnStereoSelection(state, ConvolveFft);
}
BENCHMARK(BM_ConvolveFft)
    ->ArgNames({"taps", "fft"})
    ->Args({2000, OD_SIG_FFT_FFTW})
    ->Args({500, OD_SIG_FFT_FFTW})
    ->Args({2000, OD_SIG_FFT_OWN})
    ->Args({500, OD_SIG_FFT_OWN})
    ->Unit(benchmark::kMillisecond);

void BM_ConvolveDirect(benchmark::State& state)
{
    RunOnStereoSelection(state, ConvolveDirect);
}
BENCHMARK(BM_ConvolveDirect)->ArgNames({"taps", "fft"})->Args({127, 0})->Unit(benchmark::kMillisecond);

int32_t ODLAPI Multiply(int32_t first, double* spectrum, int32_t n, void* user)
{
    return MultiplySpectra(first, spectrum, n, user);
}

// One block as the convolution sends it: forward, the spectrum product, inverse.
void BM_FftProcess(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    if (OdSigScript_SetFftBackend(static_cast<int32_t>(state.range(1))) != 0) {
        state.SkipWithError("FFT not built in");
        return;
    }
    OdSigFft* fft = OdSig_PrepareFFT(0, n, 0);
    std::vector<double> kernel(n, 0.0), block(n, 0.0);
    const std::vector<float> taps = SincTaps(n / 2);
    for (int32_t k = 0; k < n / 2; ++k)
        kernel[k] = static_cast<double>(n) * taps[k];
    OdSig_FFT(fft, kernel.data(), n, 1.0);
    const std::vector<int16_t> noise = NoiseSamples(n, 20000);
    for (auto _ : state) {
        for (int32_t j = 0; j < n / 2; ++j)
            block[j] = noise[j];
        std::fill(block.begin() + n / 2, block.end(), 0.0);
        OdSig_FFTProcess(fft, block.data(), n, 1.0, 1.0, Multiply, kernel.data());
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * (n / 2));
    OdSig_UnprepareFFT(fft);
    OdSigScript_SetFftBackend(OD_SIG_FFT_DEFAULT);
}
BENCHMARK(BM_FftProcess)
    ->ArgNames({"n", "fft"})
    ->ArgsProduct({{256, 1024, 4096, 8192}, {OD_SIG_FFT_FFTW, OD_SIG_FFT_OWN}});

}  // namespace

BENCHMARK_MAIN();
