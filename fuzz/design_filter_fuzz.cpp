// Random design requests through DesignFilter, as either FIR process could build them and well
// beyond: any answer is one of the documented codes; a design leaves a kernel of finite taps in
// the slot and anything else leaves the slot empty; cancelling (at a chosen progress update) and
// failed allocations (at a chosen heap request) are the only ways to codes 1 and 8; and once the
// kernel is released no heap block is left.
#include <math.h>
#include <stdint.h>

#include <fuzzer/FuzzedDataProvider.h>

#include "design/design_codes.h"
#include "design/design_filter.h"
#include "design/design_request.h"
#include "design/fir_kernel.h"
#include "fuzz_check.h"
#include "fuzz_values.h"
#include "headless_script.h"
#include "glue/host_design_progress.h"
#include "host_scripts.h"

namespace {

void FillBands(FuzzedDataProvider& input, FilterDesignSpec& spec, float sampleRate)
{
    for (int32_t set = 0; set < EQ_BAND_SETS; ++set) {
        for (int32_t b = 0; b < EQ_BANDS_PER_SET; ++b) {
            EqBand& band = spec.bands[set][b];
            band.frequency =
                input.ConsumeBool() ? 31.25f * static_cast<float>(1 << b) : MostlyIn<float>(input, 0.0f, sampleRate);
            band.enabled = input.ConsumeIntegral<uint8_t>() % 4 != 0;
            // Validation passes over disabled bands, yet the curve reads the gain of every one
            // of its first active bands: a disabled band keeps a gain in range, as the Graphic
            // EQ's normalised levels always are.
            if (band.enabled && input.ConsumeBool())
                band.gainDb = MostlyIn<double>(input, -80.0, 40.0);
            else
                band.gainDb = input.ConsumeIntegralInRange<int32_t>(-600, 200) / 10.0;
        }
    }
}

FilterDesignSpec Request(FuzzedDataProvider& input, float sampleRate)
{
    FilterDesignSpec spec = {};
    spec.channelSelect = MostlyIn(input, 0, 2);
    spec.mainType = MostlyIn(input, 0, 1);
    if (spec.mainType == DESIGN_EQ_CURVE) {
        FillBands(input, spec, sampleRate);
        spec.gridTable = MostlyIn(input, 0, 2);
        spec.accuracy = MostlyIn(input, 0, 2);
    } else {
        spec.style = MostlyIn(input, 0, 3);
        float* edges[] = {&spec.f1, &spec.f2, &spec.f3, &spec.f4};
        for (float* edge : edges)
            *edge = MostlyIn<float>(input, 0.0f, sampleRate * 0.55f);
        // Never above 0 dB: validation has no upper bound for the reject level (every process
        // clamps it to -60..0 dB first), and a huge one makes the length estimate NaN.
        spec.rejectDb = -fabs(MostlyIn<double>(input, -70.0, 0.0));
        spec.passRippleDb = MostlyIn<double>(input, 0.2, 0.6);
        static const int32_t kDivisors[] = {15, 4, 1};
        spec.accuracy = input.ConsumeIntegralInRange<int>(0, 7) ? input.PickValueInArray(kDivisors)
                                                                : input.ConsumeIntegral<int32_t>();
    }
    spec.totalGainDb = MostlyIn<double>(input, -70.0, 30.0);
    return spec;
}

}  // namespace

// Designs report to the host's progress display, where a cancel can be scheduled.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    BindHostDesignProgress();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int32_t mono = input.ConsumeBool() ? 1 : 0;
    const float sampleRate = input.ConsumeIntegralInRange<int>(0, 15) ? SampleRateFrom<float>(input, 1.0f, 400000.0f)
                                                                      : AnyWordValue<float>(input);
    const SignalFormat format{mono, sampleRate};
    const int32_t cancelAt = input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange<int32_t>(1, 60);
    const uint64_t failHeapAt =
        input.ConsumeIntegralInRange<int>(0, 3) ? 0 : input.ConsumeIntegralInRange<uint64_t>(1, 12);
    FilterDesignSpec spec = Request(input, format.sampleRate);

    ResetHostScripts();
    const uint64_t liveBefore = HeadlessHeapLiveBlocks();
    OdUiScript_CancelProgressAt(cancelAt);
    HeadlessHeapFailRequest(failHeapAt);
    FirKernel* slot = nullptr;
    const int32_t result = DesignFilter(&spec, format, &slot);
    HeadlessHeapFailRequest(0);

    FUZZ_CHECK(result >= DESIGN_OK && result <= DESIGN_PARAMETERS_OUT_OF_RANGE);
    FUZZ_CHECK(result != DESIGN_CANCELLED || cancelAt != 0);
    FUZZ_CHECK(result != DESIGN_NO_MEMORY || failHeapAt != 0);
    if (result == DESIGN_OK) {
        FUZZ_CHECK(slot != nullptr && slot->floatTaps != nullptr && slot->intTaps != nullptr);
        FUZZ_CHECK(slot->tapCount >= 1 && slot->quantBits == KERNEL_QUANT_BITS);
        for (int32_t i = 0; i < slot->tapCount; ++i)
            FUZZ_CHECK(isfinite(slot->floatTaps[i]));
    } else {
        FUZZ_CHECK(slot == nullptr);
    }
    ReleaseKernel(&slot);
    FUZZ_CHECK(HeadlessHeapLiveBlocks() == liveBefore);
    return 0;
}
