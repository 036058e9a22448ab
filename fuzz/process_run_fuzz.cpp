// Short runs of each process on a random sound: random samples, rate, length, selection and
// channels, settings from a built-in preset, any numbers or any text as settings, sometimes a
// cancel at a chosen progress update, a failed heap request, an undo answer, the stream's block
// size or the sample cache switched off. Whatever the outcome, no sample outside the selection
// changes, a run abandoned before filtering changes none, and no heap block is left behind.
#include <stdint.h>
#include <string.h>

#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "abi/process_result.h"
#include "fuzz_check.h"
#include "fuzz_values.h"
#include "headless_script.h"
#include "odl_host_script.h"
#include "odl_host_sound.h"
#include "odl_ui_script.h"
#include "plugin/process_modules.h"
#include "plugin_host.h"

namespace {

const int32_t kMostFrames = 3000;

// Samples from the input, the rest a loud square wave with a step every 37 frames.
std::vector<int16_t> Samples(FuzzedDataProvider& input, size_t count)
{
    std::vector<int16_t> samples(count);
    const std::vector<uint8_t> bytes = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, count * 2));
    if (!bytes.empty())
        memcpy(samples.data(), bytes.data(), bytes.size() & ~size_t{1});
    for (size_t i = bytes.size() / 2; i < count; ++i)
        samples[i] = static_cast<int16_t>((i / 37) % 2 ? 20000 : -20000);
    return samples;
}

// The settings the dialog is to take: a built-in preset, a text of any numbers in the payload's
// form, or any text at all (which the dialog may refuse).
void ChooseSettings(FuzzedDataProvider& input, const ProcessCore& core)
{
    switch (input.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
    case 1:
        OdUiScript_PresetChooseBuiltin(input.ConsumeIntegralInRange<int32_t>(0, core.presetCount - 1));
        return;
    case 2:
        OdUiScript_PresetChooseText(input.ConsumeRandomLengthString(256).c_str());
        return;
    default:
        break;
    }
    std::vector<uint32_t> words(core.payloadSize / 4);
    for (uint32_t& word : words)
        word = static_cast<uint32_t>(MostlyIn(input, -700, 25000));
    char text[512];
    FUZZ_CHECK(OdUi_FormatPayloadText(core.payloadFormat, words.data(), static_cast<int32_t>(core.payloadSize), text,
                                      sizeof text) > 0);
    OdUiScript_PresetChooseText(text);
}

// The selection the host handed over, kept apart from the record the process may write to.
struct Selection {
    int32_t start, end;
    uint32_t channelSelect;
};

// Every sample of `after` that lies outside the selection equals its value in `before`.
bool OutsideUnchanged(const std::vector<int16_t>& before, const int16_t* after, int32_t channels, int32_t frames,
                      const Selection& selection)
{
    for (int32_t frame = 0; frame < frames; ++frame) {
        for (int32_t channel = 0; channel < channels; ++channel) {
            const bool selected = frame >= selection.start && frame <= selection.end &&
                                  (channels == 1 || selection.channelSelect == 2 ||
                                   selection.channelSelect == static_cast<uint32_t>(channel));
            const size_t k = static_cast<size_t>(frame * channels + channel);
            if (!selected && before[k] != after[k])
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const ProcessModule& module = *kProcessModules[input.ConsumeIntegralInRange<size_t>(0, PROCESS_MODULE_COUNT - 1)];
    const int32_t channels = input.ConsumeBool() ? 2 : 1;
    const uint32_t sampleRate = SampleRateFrom<uint32_t>(input, 1, 400000);
    const int32_t frames = input.ConsumeIntegralInRange<int32_t>(1, kMostFrames);
    const int32_t selStart = input.ConsumeIntegralInRange<int32_t>(0, frames - 1);
    const int32_t selEnd = input.ConsumeIntegralInRange<int32_t>(selStart, frames - 1);
    const uint32_t channelSelect = channels == 2 ? input.ConsumeIntegralInRange<uint32_t>(0, 2) : 0;
    const int32_t cancelAt = input.ConsumeIntegralInRange<int>(0, 3) ? 0 : input.ConsumeIntegralInRange<int32_t>(1, 40);
    const int32_t undoAnswer = input.ConsumeIntegralInRange<int32_t>(0, 2);
    const int32_t streamBlock = input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange<int32_t>(1, 5000);
    const bool cacheOff = input.ConsumeBool();
    const uint64_t failHeapAt =
        input.ConsumeIntegralInRange<int>(0, 7) ? 0 : input.ConsumeIntegralInRange<uint64_t>(1, 40);

    ResetHost();
    ChooseSettings(input, *module.core);
    const std::vector<int16_t> before = Samples(input, static_cast<size_t>(frames * channels));
    const uint64_t liveBefore = LiveHeapBlocks();
    OdHostSound* sound = OdHostSound_Create(channels, sampleRate, frames, before.data());
    FUZZ_CHECK(sound != nullptr);
    OdHostSound_SetSelection(sound, selStart, selEnd);
    OdHostSound_SetChannelSelect(sound, channelSelect);
    if (cacheOff)
        OdHostSound_CacheOff(sound);
    if (streamBlock)
        OdScript_SetStreamBlockFrames(streamBlock);
    OdScript_SetCheckUndoAnswer(undoAnswer);
    OdUiScript_CancelProgressAt(cancelAt);
    HeadlessHeapFailRequest(failHeapAt);

    const int32_t result = module.run(OdHostSound_Context(sound));
    HeadlessHeapFailRequest(0);
    const int16_t* after = OdHostSound_Data(sound);

    FUZZ_CHECK(OutsideUnchanged(before, after, channels, frames, Selection{selStart, selEnd, channelSelect}));
    if (result == PROCESS_NOTHING_CHANGED || result == PROCESS_FAILED || undoAnswer == 2)
        FUZZ_CHECK(memcmp(before.data(), after, before.size() * sizeof(int16_t)) == 0);
    FUZZ_CHECK(result != PROCESS_FILTERING_CANCELLED || cancelAt != 0);
    OdHostSound_Destroy(sound);
    FUZZ_CHECK(LiveHeapBlocks() == liveBefore);
    return 0;
}
