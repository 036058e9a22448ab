#include "chosen_settings.h"

#include <cstdlib>

#include "odl_ui_script.h"
#include "base/parameter_table.h"
#include "preset_choice.h"
#include "plugin/process_parameters.h"

namespace {

constexpr int32_t kPresetTextCapacity = 4096;

bool FromText(const PresetCatalogue& catalogue, const std::string& text, const std::string& what,
              std::vector<uint8_t>& payload, std::string& error)
{
    payload.assign(static_cast<size_t>(catalogue.payloadSize), 0);
    if (OdUi_ParsePayloadText(catalogue.payloadFormat.c_str(), text.c_str(), payload.data(), catalogue.payloadSize) ==
        0)
        return true;
    error = what + " '" + text + "' is not in the settings' text form (" + catalogue.payloadFormat + ")";
    return false;
}

bool FromPreset(const std::string& processName, const PresetCatalogue& catalogue, const std::string& preset,
                std::vector<uint8_t>& payload, std::string& error)
{
    const int32_t count = static_cast<int32_t>(catalogue.builtinPayloads.size());
    int32_t index = IsPresetNumber(preset) ? std::atoi(preset.c_str()) : FindBuiltinPreset(catalogue, preset);
    if (IsPresetNumber(preset) && index >= count) {
        error = processName + " has " + std::to_string(count) + " built-in presets, numbered 0 to " +
                std::to_string(count - 1);
        return false;
    }
    if (index >= 0) {
        payload = catalogue.builtinPayloads[static_cast<size_t>(index)];
        return true;
    }
    std::string text;
    if (LoadSavedPreset(catalogue, preset, text))
        return FromText(catalogue, text, "the saved preset '" + preset + "' holds", payload, error);
    error = processName + " has no preset called '" + preset + "' (odlflt list and odlflt preset list name them)";
    return false;
}

}  // namespace

std::string PresetStoreProblemText()
{
    std::vector<char> text(static_cast<size_t>(OdUi_PresetStoreProblem(nullptr, 0)) + 1);
    OdUi_PresetStoreProblem(text.data(), static_cast<int32_t>(text.size()));
    return text.data();
}

bool LoadSavedPreset(const PresetCatalogue& catalogue, const std::string& name, std::string& text)
{
    // Asked for its length first: a saved preset has no fixed bound.
    const char* key = catalogue.storeKey.c_str();
    const int32_t length = OdUi_LoadPreset(key, catalogue.processId, name.c_str(), nullptr, 0);
    if (length < 0)
        return false;
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    if (OdUi_LoadPreset(key, catalogue.processId, name.c_str(), buffer.data(), length + 1) != length)
        return false;
    text.assign(buffer.data(), static_cast<size_t>(length));
    return true;
}

bool ChosenPayload(const ToolOptions& options, const std::string& processName, const PresetCatalogue& catalogue,
                   std::vector<uint8_t>& payload, std::string& error)
{
    const ParameterTable* table = FindParameterTable(processName.c_str());
    if (!catalogue.shown || !table || catalogue.payloadSize != static_cast<int32_t>(table->payloadWords * 4)) {
        error = processName + ": its settings record is not the one its controls describe";
        return false;
    }
    if (options.settings) {
        if (!FromText(catalogue, *options.settings, "--settings", payload, error))
            return false;
    } else if (options.preset) {
        if (!FromPreset(processName, catalogue, *options.preset, payload, error))
            return false;
    } else if (!catalogue.builtinPayloads.empty()) {
        payload = catalogue.builtinPayloads[0];  // row 0: the defaults a run starts from
    } else {
        payload.assign(static_cast<size_t>(catalogue.payloadSize), 0);
        FillParameterDefaults(*table, reinterpret_cast<uint32_t*>(payload.data()));
    }
    ApplyAssignments(options.assignments, payload);
    return true;
}

bool PayloadText(const PresetCatalogue& catalogue, const std::vector<uint8_t>& payload, std::string& text)
{
    std::vector<char> buffer(kPresetTextCapacity);
    if (OdUi_FormatPayloadText(catalogue.payloadFormat.c_str(), payload.data(), static_cast<int32_t>(payload.size()),
                               buffer.data(), kPresetTextCapacity) < 0)
        return false;
    text = buffer.data();
    return true;
}

std::string DescribeChoice(const ToolOptions& options)
{
    std::string text = options.preset     ? "preset " + *options.preset
                       : options.settings ? "settings " + *options.settings
                                          : std::string();
    for (const std::string& word : options.typedSettings)
        text += (text.empty() ? "" : ", ") + word;
    return text.empty() ? "default settings" : text;
}
