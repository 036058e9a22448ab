// The user's presets: settings texts kept by name, per store key and process, in one plain text
// file of "[key:process]" headings followed by "name=text" lines.
//
// The store is a regular file and nothing else (a device or pipe in its place is refused, never
// read or replaced), with lines of at most kLongestStoreLine bytes. A save writes the whole store
// beside itself, flushes it to the disk and renames it over the old one, so that a full disk or
// a power cut leaves the old store whole; it keeps the store's own line ends (LF or CR LF).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// A line longer than this is no line of a preset store: the store is taken as damaged.
constexpr size_t kLongestStoreLine = 64 * 1024;

void SetPresetStorePath(const char* path);
std::string PresetStorePath();

// The longest name the store takes, in bytes.
constexpr size_t kLongestPresetName = 127;

// A name may be stored: 1 to kLongestPresetName bytes, neither starting nor ending with a blank,
// not starting with [ or #, holding no = and no line break.
bool IsValidPresetName(const char* name);
bool SavePreset(const char* storeKey, uint32_t processId, const char* name, const std::string& text);
std::vector<std::string> ListPresetNames(const char* storeKey, uint32_t processId);
// False when there was no such preset or the file cannot be written.
bool DeletePreset(const char* storeKey, uint32_t processId, const char* name);
bool LoadPreset(const char* storeKey, uint32_t processId, const char* name, std::string* text);

// The settings a process's frame was last accepted with, kept in the store beside the user's
// presets but in a section of their own, so that no preset name can clash with them.
bool SaveLastUsedSettings(const char* storeKey, uint32_t processId, const std::string& text);
bool LoadLastUsedSettings(const char* storeKey, uint32_t processId, std::string* text);

// Why the store could not be read or written by the last call above that used it, in one line
// that names the file; empty when it could (a preset that is not there is no problem).
std::string PresetStoreProblem();
