#include "preset_choice.h"

#include <cstdlib>
#include <vector>

#include "builtin_presets.h"
#include "chosen_settings.h"
#include "odl_ui_script.h"

namespace {

bool HasSavedPreset(const PresetCatalogue& catalogue, const std::string& name)
{
    std::string text;
    return LoadSavedPreset(catalogue, name, text);
}

std::string BuiltinNamesText(const PresetCatalogue& catalogue)
{
    std::string text;
    for (const std::string& name : catalogue.builtinNames) {
        if (!name.empty())
            text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? "none with a name" : text;
}

bool ScriptBuiltinByNumber(const std::string& processName, const PresetCatalogue& catalogue, int32_t number,
                           std::string& error)
{
    int32_t count = static_cast<int32_t>(catalogue.builtinNames.size());
    if (catalogue.shown && number >= count) {
        error = processName + " has " + std::to_string(count) + " built-in presets, numbered 0 to " +
                std::to_string(count - 1);
        return false;
    }
    OdUiScript_PresetChooseBuiltin(number);
    return true;
}

bool ScriptPresetByName(const std::string& processName, const PresetCatalogue& catalogue, const std::string& name,
                        std::string& error)
{
    int32_t builtin = FindBuiltinPreset(catalogue, name);
    if (builtin >= 0) {
        OdUiScript_PresetChooseBuiltin(builtin);
        return true;
    }
    if (HasSavedPreset(catalogue, name)) {
        OdUiScript_PresetChooseSaved(name.c_str());
        return true;
    }
    error = processName + " has no preset called '" + name + "' (built-in: " + BuiltinNamesText(catalogue) + ")";
    return false;
}

}  // namespace

bool IsPresetNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool ScriptPresetChoice(const ToolOptions& options, const PluginProcess& process, int32_t channels, uint32_t sampleRate,
                        std::string& error)
{
    // Typed controls on top of the choice: the dialog is handed the result as settings text.
    if (!options.assignments.empty()) {
        PresetCatalogue catalogue = ReadPresetCatalogue(process, channels, sampleRate);
        std::vector<uint8_t> payload;
        std::string text;
        if (!ChosenPayload(options, process.name, catalogue, payload, error))
            return false;
        if (!PayloadText(catalogue, payload, text)) {
            error = process.name + ": the settings cannot be written in their text form";
            return false;
        }
        OdUiScript_PresetChooseText(text.c_str());
        return true;
    }
    if (options.settings) {
        OdUiScript_PresetChooseText(options.settings->c_str());
        return true;
    }
    if (!options.preset)
        return true;
    PresetCatalogue catalogue = ReadPresetCatalogue(process, channels, sampleRate);
    if (IsPresetNumber(*options.preset))
        return ScriptBuiltinByNumber(process.name, catalogue, std::atoi(options.preset->c_str()), error);
    return ScriptPresetByName(process.name, catalogue, *options.preset, error);
}
