#include "parametric_presets.h"

#include "abi/preset_rows.h"

// Row 2's name says 40 dB, but it rejects by 30 dB: names and values are kept exactly as shipped.
const ParametricPreset kParametricPresets[PARAMETRIC_PRESET_COUNT] = {
    {nullptr, {PARAMETRIC_BAND_PASS, 250, 600, 700, 2000, -40, 0, PARAMETRIC_ACCURACY_MEDIUM}},
    {"200 Hz high-pass", {PARAMETRIC_HIGH_PASS, 100, 200, 301, 335, -150, 0, PARAMETRIC_ACCURACY_HIGH}},
    {"Hiss removal (cut frequencies above 6 kHz by 40 dB)",
     {PARAMETRIC_LOW_PASS, 4000, 6000, 6001, 6668, -300, 0, PARAMETRIC_ACCURACY_HIGH}},
    {"Phone line effect", {PARAMETRIC_BAND_PASS, 250, 600, 700, 2000, -250, 0, PARAMETRIC_ACCURACY_MEDIUM}},
    {"Remove frequencies around 1500 Hz by 25 dB",
     {PARAMETRIC_BAND_REJECT, 1200, 1400, 1600, 1800, -250, 0, PARAMETRIC_ACCURACY_HIGH}},
};

const ParametricSettings& ParametricDefaults()
{
    return kParametricPresets[0].settings;
}

bool FetchParametricPreset(int32_t index, ParametricSettings* payload, char* name, size_t capacity)
{
    return FetchPresetRow(kParametricPresets, index, payload, name, capacity);
}
