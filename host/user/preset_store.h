// The user's presets: settings texts kept by name, per store key and process, in one plain text
// file of "[key:process]" headings followed by "name=text" lines.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

void SetPresetStorePath(const char* path);
std::string PresetStorePath();

bool IsValidPresetName(const char* name);
bool SavePreset(const char* storeKey, uint32_t processId, const char* name, const std::string& text);
std::vector<std::string> ListPresetNames(const char* storeKey, uint32_t processId);
// False when there was no such preset or the file cannot be written.
bool DeletePreset(const char* storeKey, uint32_t processId, const char* name);
bool LoadPreset(const char* storeKey, uint32_t processId, const char* name, std::string* text);
