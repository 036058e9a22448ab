#include "builtin_presets.h"

#include <strings.h>

#include "odl_host_sound.h"
#include "odl_ui_script.h"
#include "abi/preset_dialog_request.h"

namespace {

// PDM_FETCH's index travels in the low word of wParam.
constexpr int32_t kMostPresets = 0x7FFF;

// Asks the page for preset k; false once k is past the last preset.
bool FetchPreset(HWND page, PresetDialogRequest* request, int32_t k)
{
    request->presetName[0] = '\0';
    SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
    SendMessageA(page, PDM_FETCH, static_cast<WPARAM>(static_cast<uint16_t>(k)),
                 reinterpret_cast<LPARAM>(request->payload));
    return GetWindowLongPtrA(page, DWLP_MSGRESULT) != 0;
}

void ODLAPI CollectPresets(HWND page, void* context)
{
    auto* catalogue = static_cast<PresetCatalogue*>(context);
    auto* request = reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    if (!request)
        return;
    catalogue->shown = true;
    catalogue->storeKey = request->storeKey ? request->storeKey : "";
    catalogue->processId = request->processId;
    catalogue->payloadFormat = request->payloadFormat ? request->payloadFormat : "";
    catalogue->payloadSize = static_cast<int32_t>(request->payloadSize);
    const uint8_t* payload = static_cast<const uint8_t*>(request->payload);
    for (int32_t k = 0; k < kMostPresets && FetchPreset(page, request, k); ++k) {
        request->presetName[PRESET_NAME_CAPACITY - 1] = '\0';
        catalogue->builtinNames.emplace_back(request->presetName);
        catalogue->builtinPayloads.emplace_back(payload, payload + (payload ? request->payloadSize : 0));
    }
}

}  // namespace

PresetCatalogue ReadPresetCatalogue(const PluginProcess& process, int32_t channels, uint32_t sampleRate)
{
    PresetCatalogue catalogue;
    OdHostSound* sound = OdHostSound_Create(channels, sampleRate, 1, nullptr);
    if (!sound)
        return catalogue;
    // The user looks through the list and cancels: the process returns without touching the sound.
    OdUiScript_PresetOnShown(CollectPresets, &catalogue);
    OdUiScript_PresetCancel();
    process.entry->process(OdHostSound_Context(sound));
    OdHostSound_Destroy(sound);
    return catalogue;
}

int32_t FindBuiltinPreset(const PresetCatalogue& catalogue, const std::string& name)
{
    const std::vector<std::string>& names = catalogue.builtinNames;
    for (size_t k = 0; k < names.size(); ++k) {
        if (!names[k].empty() && names[k] == name)
            return static_cast<int32_t>(k);
    }
    for (size_t k = 0; k < names.size(); ++k) {
        if (!names[k].empty() && strcasecmp(names[k].c_str(), name.c_str()) == 0)
            return static_cast<int32_t>(k);
    }
    return -1;
}
