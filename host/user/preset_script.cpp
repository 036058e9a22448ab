#include "preset_script.h"

#include <string.h>

namespace {

struct PresetScriptState {
    PresetScript pending;
    std::vector<OdUiPageMessage> pageLog;
    std::vector<uint8_t> acceptedPayload;
};

PresetScriptState& State()
{
    static PresetScriptState state;
    return state;
}

}  // namespace

PresetScript TakePresetScript()
{
    PresetScript script = State().pending;
    State().pending = PresetScript();
    return script;
}

void ClearPageLog()
{
    State().pageLog.clear();
}

void LogPageMessage(const OdUiPageMessage& message)
{
    State().pageLog.push_back(message);
}

void KeepAcceptedPayload(const void* payload, uint32_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(payload);
    State().acceptedPayload.assign(bytes, bytes + size);
}

void ResetPresetScript()
{
    State() = PresetScriptState();
}

extern "C" {

ODLUSR_API void ODLAPI OdUiScript_PresetChooseBuiltin(int32_t index)
{
    State().pending.choice = PresetChoice::Builtin;
    State().pending.builtinIndex = index;
}

ODLUSR_API void ODLAPI OdUiScript_PresetChooseText(const char* settingsText)
{
    State().pending.choice = PresetChoice::Text;
    State().pending.text = settingsText ? settingsText : "";
}

ODLUSR_API void ODLAPI OdUiScript_PresetChooseSaved(const char* name)
{
    State().pending.choice = PresetChoice::Saved;
    State().pending.text = name ? name : "";
}

ODLUSR_API void ODLAPI OdUiScript_PresetCancel(void)
{
    State().pending.cancel = true;
}

ODLUSR_API void ODLAPI OdUiScript_PresetPreview(EditContext* previewContext)
{
    State().pending.preview = true;
    State().pending.previewContext = previewContext;
}

ODLUSR_API void ODLAPI OdUiScript_PresetSaveAs(const char* name)
{
    State().pending.saveAs = name ? name : "";
}

ODLUSR_API void ODLAPI OdUiScript_PresetOnShown(OdUiPageActions actions, void* context)
{
    State().pending.onShown = actions;
    State().pending.onShownContext = context;
}

ODLUSR_API int32_t ODLAPI OdUiScript_PageMessageCount(void)
{
    return static_cast<int32_t>(State().pageLog.size());
}

ODLUSR_API BOOL ODLAPI OdUiScript_GetPageMessage(int32_t index, OdUiPageMessage* message)
{
    const std::vector<OdUiPageMessage>& log = State().pageLog;
    if (index < 0 || index >= static_cast<int32_t>(log.size()) || !message)
        return FALSE;
    *message = log[index];
    return TRUE;
}

ODLUSR_API int32_t ODLAPI OdUiScript_LastAcceptedPayload(void* bytes, int32_t capacity)
{
    const std::vector<uint8_t>& payload = State().acceptedPayload;
    const int32_t size = static_cast<int32_t>(payload.size());
    if (bytes && capacity > 0)
        memcpy(bytes, payload.data(), size < capacity ? size : capacity);
    return size;
}

}  // extern "C"
