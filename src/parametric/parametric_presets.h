// The Parametric EQ's built-in presets. Row 0 has no name and holds the defaults.
#pragma once

#include <stddef.h>

#include "parametric_settings.h"

struct ParametricPreset {
    const char* name;  // null for row 0
    ParametricSettings settings;
};

enum { PARAMETRIC_PRESET_COUNT = 5 };

extern const ParametricPreset kParametricPresets[PARAMETRIC_PRESET_COUNT];

// The settings a Parametric run starts from, before the dialog.
const ParametricSettings& ParametricDefaults();

// Preset `index`: its values into `payload` and, when it has a name, the name into `name` (at
// most `capacity` bytes with the terminator). False, changing nothing, for an index out of range.
bool FetchParametricPreset(int32_t index, ParametricSettings* payload, char* name, size_t capacity);
