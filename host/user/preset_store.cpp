#include "preset_store.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "odl_ui_script.h"

namespace {

std::string gConfiguredPath;

struct StoredPreset {
    std::string section;
    std::string name;
    std::string text;
};

std::string SectionName(const char* storeKey, uint32_t processId)
{
    return std::string(storeKey ? storeKey : "") + ":" + std::to_string(processId);
}

std::string UserConfigDirectory()
{
#if defined(_WIN32)
    if (const char* appData = getenv("APPDATA"))
        return appData;
#else
    if (const char* config = getenv("XDG_CONFIG_HOME"); config && *config)
        return config;
    if (const char* home = getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
#endif
    return ".";
}

// The last used settings: a section "key:process:last" whose one entry is "settings".
const char kLastUsedName[] = "settings";

std::string LastUsedSection(const char* storeKey, uint32_t processId)
{
    return SectionName(storeKey, processId) + ":last";
}

std::vector<StoredPreset> ReadStore()
{
    std::vector<StoredPreset> presets;
    std::ifstream file(PresetStorePath());
    std::string line;
    std::string section;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos || section.empty())
            continue;
        presets.push_back(StoredPreset{section, line.substr(0, equals), line.substr(equals + 1)});
    }
    return presets;
}

bool WriteStore(const std::vector<StoredPreset>& presets)
{
    const std::filesystem::path path(PresetStorePath());
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream file(path, std::ios::trunc);
    if (!file)
        return false;
    file << "# User presets: [store key:process id], then one name=settings line each;"
            " [store key:process id:last], the settings last used\n";
    std::vector<std::string> sections;
    for (const StoredPreset& preset : presets)
        if (std::find(sections.begin(), sections.end(), preset.section) == sections.end())
            sections.push_back(preset.section);
    for (const std::string& section : sections) {
        file << '[' << section << "]\n";
        for (const StoredPreset& preset : presets)
            if (preset.section == section)
                file << preset.name << '=' << preset.text << '\n';
    }
    return static_cast<bool>(file.flush());
}

bool StoreEntry(const std::string& section, const std::string& name, const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        return false;
    std::vector<StoredPreset> presets = ReadStore();
    bool replaced = false;
    for (StoredPreset& preset : presets) {
        if (preset.section == section && preset.name == name) {
            preset.text = text;
            replaced = true;
        }
    }
    if (!replaced)
        presets.push_back(StoredPreset{section, name, text});
    return WriteStore(presets);
}

bool FindEntry(const std::string& section, const std::string& name, std::string* text)
{
    for (const StoredPreset& preset : ReadStore()) {
        if (preset.section == section && preset.name == name) {
            *text = preset.text;
            return true;
        }
    }
    return false;
}

}  // namespace

void SetPresetStorePath(const char* path)
{
    gConfiguredPath = path ? path : "";
}

std::string PresetStorePath()
{
    if (!gConfiguredPath.empty())
        return gConfiguredPath;
    if (const char* fromEnvironment = getenv("ODL_PRESET_FILE"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return (std::filesystem::path(UserConfigDirectory()) / "odlflt" / "presets.txt").string();
}

bool IsValidPresetName(const char* name)
{
    if (!name || !*name || strlen(name) > kLongestPresetName)
        return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !blank(name[0]) && !blank(name[strlen(name) - 1]) && !strpbrk(name, "=\r\n") && name[0] != '[' &&
           name[0] != '#';
}

bool SavePreset(const char* storeKey, uint32_t processId, const char* name, const std::string& text)
{
    if (!IsValidPresetName(name))
        return false;
    return StoreEntry(SectionName(storeKey, processId), name, text);
}

bool SaveLastUsedSettings(const char* storeKey, uint32_t processId, const std::string& text)
{
    return StoreEntry(LastUsedSection(storeKey, processId), kLastUsedName, text);
}

bool LoadLastUsedSettings(const char* storeKey, uint32_t processId, std::string* text)
{
    return FindEntry(LastUsedSection(storeKey, processId), kLastUsedName, text);
}

bool DeletePreset(const char* storeKey, uint32_t processId, const char* name)
{
    std::vector<StoredPreset> presets = ReadStore();
    const std::string section = SectionName(storeKey, processId);
    const auto kept = std::remove_if(presets.begin(), presets.end(), [&](const StoredPreset& preset) {
        return preset.section == section && name && preset.name == name;
    });
    if (kept == presets.end())
        return false;
    presets.erase(kept, presets.end());
    return WriteStore(presets);
}

std::vector<std::string> ListPresetNames(const char* storeKey, uint32_t processId)
{
    const std::string section = SectionName(storeKey, processId);
    std::vector<std::string> names;
    for (const StoredPreset& preset : ReadStore())
        if (preset.section == section)
            names.push_back(preset.name);
    return names;
}

bool LoadPreset(const char* storeKey, uint32_t processId, const char* name, std::string* text)
{
    return name && FindEntry(SectionName(storeKey, processId), name, text);
}

extern "C" {

ODLUSR_API void ODLAPI OdUi_SetPresetStorePath(const char* path)
{
    SetPresetStorePath(path);
}

ODLUSR_API int32_t ODLAPI OdUi_SavePreset(const char* storeKey, uint32_t processId, const char* name, const char* text)
{
    return text && SavePreset(storeKey, processId, name, text) ? 0 : -1;
}

ODLUSR_API int32_t ODLAPI OdUi_LoadPreset(const char* storeKey, uint32_t processId, const char* name, char* text,
                                          int32_t capacity)
{
    std::string stored;
    if (!LoadPreset(storeKey, processId, name, &stored))
        return -1;
    if (!text || static_cast<int64_t>(stored.size()) + 1 > capacity)
        return -1;
    memcpy(text, stored.c_str(), stored.size() + 1);
    return static_cast<int32_t>(stored.size());
}

}  // extern "C"
