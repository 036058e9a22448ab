// The settings a command line chooses, as payload bytes: the defaults, a built-in or saved
// preset, or --settings text, with the NAME=VALUE words on top. The values are as typed: the
// process's dialog normalises them for the sound's rate when it takes them.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builtin_presets.h"
#include "command_line.h"

// False with a one-line error when --preset names no preset of the process, the settings text
// does not fit its form, or the process's record is not the one its table describes.
bool ChosenPayload(const ToolOptions& options, const std::string& processName, const PresetCatalogue& catalogue,
                   std::vector<uint8_t>& payload, std::string& error);

// The payload in the process's text form, the form the preset store keeps. False when the form
// cannot write it.
bool PayloadText(const PresetCatalogue& catalogue, const std::vector<uint8_t>& payload, std::string& text);

// The user's saved preset `name` of the catalogue's process, as text; false when there is none.
bool LoadSavedPreset(const PresetCatalogue& catalogue, const std::string& name, std::string& text);

// Why the preset store could not be read or written the last time it was used, in one line naming
// the file; "" when it could.
std::string PresetStoreProblemText();

// The choice in words for a caption: "preset 3, gain=+3dB", "default settings".
std::string DescribeChoice(const ToolOptions& options);
