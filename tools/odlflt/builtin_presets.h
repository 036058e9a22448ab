// A process's built-in presets, learnt as the host's preset list learns them: the page is shown
// once on a sound of one frame, asked for each preset in turn with PDM_FETCH, and cancelled.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "plugin_loader.h"

struct PresetCatalogue {
    bool shown = false;                     // the process showed its preset dialog
    std::vector<std::string> builtinNames;  // by index; "" for a preset without a name (row 0)
    std::string storeKey;                   // where the host keeps the user's presets
    uint32_t processId = 0;
    std::string payloadFormat;                          // the settings' text form
    int32_t payloadSize = 0;                            // bytes
    std::vector<std::vector<uint8_t>> builtinPayloads;  // by index, as PDM_FETCH hands them out
};

// `channels` and `sampleRate` describe the sound the preset is meant for.
PresetCatalogue ReadPresetCatalogue(const PluginProcess& process, int32_t channels, uint32_t sampleRate);

// The index of the built-in preset called `name` (exact, else ignoring case), or -1.
int32_t FindBuiltinPreset(const PresetCatalogue& catalogue, const std::string& name);
