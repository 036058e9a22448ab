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
    file << "# User presets: [store key:process id], then one name=settings line each\n";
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
    return name && *name && !strpbrk(name, "=\r\n") && name[0] != '[' && name[0] != '#';
}

bool SavePreset(const char* storeKey, uint32_t processId, const char* name, const std::string& text)
{
    if (!IsValidPresetName(name) || text.find_first_of("\r\n") != std::string::npos)
        return false;
    std::vector<StoredPreset> presets = ReadStore();
    const std::string section = SectionName(storeKey, processId);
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
    if (!name)
        return false;
    const std::string section = SectionName(storeKey, processId);
    for (const StoredPreset& preset : ReadStore()) {
        if (preset.section == section && preset.name == name) {
            *text = preset.text;
            return true;
        }
    }
    return false;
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

ODLUSR_API int32_t ODLAPI OdUi_ListPresets(const char* storeKey, uint32_t processId, char* names, int32_t capacity)
{
    const std::vector<std::string> stored = ListPresetNames(storeKey, processId);
    std::string joined;
    for (const std::string& name : stored)
        joined += name + "\n";
    if (!names || static_cast<int64_t>(joined.size()) + 1 > capacity)
        return -1;
    memcpy(names, joined.c_str(), joined.size() + 1);
    return static_cast<int32_t>(stored.size());
}

ODLUSR_API int32_t ODLAPI OdUi_DeletePreset(const char* storeKey, uint32_t processId, const char* name)
{
    return DeletePreset(storeKey, processId, name) ? 0 : -1;
}

}  // extern "C"
