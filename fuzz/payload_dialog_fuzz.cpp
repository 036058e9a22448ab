// Any payload bytes handed to each process's page as the host's preset dialog hands them over:
// PDM_SHOW normalises the payload and shows it (the Graphic and Paragraphic pages exactly as the
// process's normalisation leaves it; the Parametric page applies its own display rules to the
// edges as it shows them), and PDM_FETCH -1 then reads from the controls what they show, as far as
// they can hold it, normalised again (the Parametric display rules may leave edges that the
// normalisation moves once more). The page leaves no heap block behind.
#include <stdint.h>
#include <string.h>

#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "fuzz_values.h"
#include "odl_host_sound.h"
#include "page_driver.h"
#include "paragraphic/paragraphic_settings.h"
#include "plugin/process_modules.h"
#include "plugin_host.h"
#include "abi/preset_dialog_request.h"

namespace {

// The payload as the process's own normalisation leaves it.
std::vector<uint8_t> Normalised(const ProcessCore& core, std::vector<uint8_t> payload, uint32_t sampleRate)
{
    core.normalise(sampleRate, payload.data());
    return payload;
}

// What the controls can hold of a shown payload. The Paragraphic normalisation leaves the dry
// level and the shelf switches alone; the dry fader holds -250 to 250 and a check box on or off.
std::vector<uint8_t> HeldByControls(const ProcessCore& core, std::vector<uint8_t> shown)
{
    if (&core != &kParagraphicCore)
        return shown;
    auto* s = reinterpret_cast<ParagraphicSettings*>(shown.data());
    s->dryLevel = s->dryLevel < -250 ? -250 : s->dryLevel > 250 ? 250 : s->dryLevel;
    s->lowShelfOn = s->lowShelfOn != 0;
    s->highShelfOn = s->highShelfOn != 0;
    return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const ProcessModule& module = *kProcessModules[input.ConsumeIntegralInRange<size_t>(0, PROCESS_MODULE_COUNT - 1)];
    const ProcessCore& core = *module.core;
    const int32_t channels = input.ConsumeBool() ? 2 : 1;
    const uint32_t sampleRate = SampleRateFrom<uint32_t>(input, 1, 400000);
    std::vector<uint8_t> payload = input.ConsumeBytes<uint8_t>(core.payloadSize);
    payload.resize(core.payloadSize, 0);
    const std::vector<uint8_t> expected = Normalised(core, payload, sampleRate);

    ResetHost();
    const uint64_t liveBefore = LiveHeapBlocks();
    OdHostSound* sound = OdHostSound_Create(channels, sampleRate, 16, nullptr);
    FUZZ_CHECK(sound != nullptr);
    {
        PageDriver driver(OdHostSound_Context(sound), module.dialogTemplate, module.dialogPage, payload.data(),
                          core.payloadSize);
        FUZZ_CHECK(driver.Page() != nullptr);
        FUZZ_CHECK(driver.Send(PDM_SHOW) == 1);
        if (&core != &kParametricCore)
            FUZZ_CHECK(payload == expected);
        const std::vector<uint8_t> held = Normalised(core, HeldByControls(core, payload), sampleRate);
        FUZZ_CHECK(driver.Send(PDM_FETCH, 0xFFFF) == 1);
        FUZZ_CHECK(payload == held);
    }
    OdHostSound_Destroy(sound);
    FUZZ_CHECK(LiveHeapBlocks() == liveBefore);
    return 0;
}
