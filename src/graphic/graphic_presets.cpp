#include "graphic_presets.h"

#include "abi/preset_rows.h"

// Names are kept exactly as shipped, "125 dB" in row 1 included.
const GraphicPreset kGraphicPresets[GRAPHIC_PRESET_COUNT] = {
    {nullptr, {GRAPHIC_ACCURACY_MEDIUM, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {"Cut low frequencies below 125 dB by -60 dB", {GRAPHIC_ACCURACY_HIGH, {-600, -600, -100, 0, 0, 0, 0, 0, 0, 0}}},
    {"Boost bass around 125 Hz by 6 dB", {GRAPHIC_ACCURACY_HIGH, {0, 15, 60, 15, 0, 0, 0, 0, 0, 0}}},
    {"Boost high frequencies above 4 kHz by 6 dB", {GRAPHIC_ACCURACY_HIGH, {0, 0, 0, 0, 0, 0, 30, 60, 60, 60}}},
    {"Boost mid-range around 1 kHz by 6 dB", {GRAPHIC_ACCURACY_MEDIUM, {0, 0, 0, 0, 40, 60, 40, 0, 0, 0}}},
    {"Cut high frequencies above 4 kHz by 12 dB", {GRAPHIC_ACCURACY_MEDIUM, {0, 0, 0, 0, 0, 0, 0, -60, -120, -120}}},
    {"Cut mid-range around 1 kHz by 6 dB", {GRAPHIC_ACCURACY_MEDIUM, {0, 0, 0, 0, -40, -60, -40, 0, 0, 0}}},
};

const GraphicSettings& GraphicDefaults()
{
    return kGraphicPresets[0].settings;
}

bool FetchGraphicPreset(int32_t index, GraphicSettings* payload, char* name, size_t capacity)
{
    return FetchPresetRow(kGraphicPresets, index, payload, name, capacity);
}
