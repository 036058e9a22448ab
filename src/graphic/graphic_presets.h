// The Graphic EQ's built-in presets. Row 0 has no name and holds the defaults.
#pragma once

#include <stddef.h>

#include "graphic_settings.h"

struct GraphicPreset {
    const char* name;  // null for row 0
    GraphicSettings settings;
};

enum { GRAPHIC_PRESET_COUNT = 7 };

extern const GraphicPreset kGraphicPresets[GRAPHIC_PRESET_COUNT];

// The settings a Graphic run starts from, before the dialog.
const GraphicSettings& GraphicDefaults();

// Preset `index`: its values into `payload` and, when it has a name, the name into `name` (at
// most `capacity` bytes with the terminator). False, changing nothing, for an index out of range.
bool FetchGraphicPreset(int32_t index, GraphicSettings* payload, char* name, size_t capacity);
