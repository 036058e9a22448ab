// The Paragraphic EQ's built-in presets. Row 0 has no name and holds the defaults that every
// run starts from.
#pragma once

#include <stdint.h>

#include "paragraphic_settings.h"

enum { PARAGRAPHIC_PRESET_COUNT = 27 };

struct ParagraphicPreset {
    const char* name;  // null for row 0
    ParagraphicSettings settings;
};

// Row `index` (0 to 26), or null for any other index.
const ParagraphicPreset* ParagraphicPresetAt(int32_t index);

// The defaults: the settings of row 0.
const ParagraphicSettings& ParagraphicDefaults();

// The row whose name is exactly `name`, or -1.
int32_t FindParagraphicPreset(const char* name);
