#include "dialog_settings.h"

#include "odl_host_sound.h"
#include "odl_ui_script.h"
#include "preset_choice.h"
#include "abi/preset_dialog_request.h"

namespace {

constexpr WPARAM kFetchFromControls = 0xFFFF;  // PDM_FETCH's low word -1: what OK sends

struct PageReading {
    bool read = false;
    bool accepted = false;
    std::vector<uint8_t> payload;
};

// The page shows the chosen settings; read them back from its controls as OK would, then let
// the script cancel, so that the process never runs.
void ODLAPI ReadAsOkWould(HWND page, void* context)
{
    auto* reading = static_cast<PageReading*>(context);
    auto* request = reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    if (!request || !request->payload)
        return;
    reading->read = true;
    SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
    SendMessageA(page, PDM_FETCH, kFetchFromControls, reinterpret_cast<LPARAM>(request->payload));
    const bool fetched = GetWindowLongPtrA(page, DWLP_MSGRESULT) != 0;
    SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
    SendMessageA(page, PDM_CHECK, 0, reinterpret_cast<LPARAM>(request->payload));
    reading->accepted = fetched && GetWindowLongPtrA(page, DWLP_MSGRESULT) != 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(request->payload);
    reading->payload.assign(bytes, bytes + request->payloadSize);
}

}  // namespace

bool AcceptedSettings(const ToolOptions& options, const PluginProcess& process, int32_t channels, uint32_t sampleRate,
                      std::vector<uint8_t>& payload, std::string& error)
{
    if (!ScriptPresetChoice(options, process, channels, sampleRate, error))
        return false;
    OdHostSound* sound = OdHostSound_Create(channels, sampleRate, 1, nullptr);
    if (!sound) {
        error = "the host cannot make a sound of " + std::to_string(sampleRate) + " Hz";
        return false;
    }
    PageReading reading;
    OdUiScript_PresetOnShown(ReadAsOkWould, &reading);
    OdUiScript_PresetCancel();
    process.entry->process(OdHostSound_Context(sound));
    OdHostSound_Destroy(sound);
    if (!reading.read || !reading.accepted) {
        error = process.name + ": the preset dialog did not take the choice";
        return false;
    }
    payload = reading.payload;
    return true;
}
