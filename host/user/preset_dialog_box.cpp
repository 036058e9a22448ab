// PresetDialogBox: the host's preset dialog around the plug-in's page, played by the script.
//
// The page gets WM_INITDIALOG, then the chosen settings (PDM_FETCH with a built-in preset's index,
// or a settings text parsed into the payload), PDM_SHOW, and on OK PDM_FETCH -1 and PDM_CHECK.
// The caller's payload changes only when the dialog is accepted.
#include <string.h>

#include <vector>

#include "payload_text.h"
#include "preset_frame.h"
#include "preset_page.h"
#include "preset_script.h"
#include "preset_store.h"
#include "ui_interaction.h"
#if defined(_WIN32)
#include "preset_frame_window.h"
#endif

namespace {

// The payload a settings text or a saved preset stands for; false when there is none.
bool SettingsFromText(const PresetDialogRequest* request, const PresetScript& script, std::vector<uint8_t>* settings)
{
    std::string text = script.text;
    if (script.choice == PresetChoice::Saved &&
        !LoadPreset(request->storeKey, request->processId, script.text.c_str(), &text))
        return false;
    settings->assign(static_cast<const uint8_t*>(request->payload),
                     static_cast<const uint8_t*>(request->payload) + request->payloadSize);
    return ParsePayloadText(request->payloadFormat, text.c_str(), settings->data(),
                            static_cast<int32_t>(request->payloadSize)) == PayloadTextResult::Ok;
}

// The user's part, from the choice to OK; answers what PresetDialogBox returns.
int32_t PlayScript(HWND page, PresetDialogRequest* request, const PresetScript& script,
                   const std::vector<uint8_t>& settings)
{
    const LPARAM payload = reinterpret_cast<LPARAM>(request->payload);
    if (script.choice == PresetChoice::Builtin &&
        !SendToPage(page, PDM_FETCH, static_cast<WORD>(script.builtinIndex), payload))
        return OD_PRESET_REFUSED;
    if (script.choice == PresetChoice::Text || script.choice == PresetChoice::Saved)
        memcpy(request->payload, settings.data(), settings.size());
    if (!SendToPage(page, PDM_SHOW, 0, payload))
        return OD_PRESET_REFUSED;
    if (script.onShown)
        script.onShown(page, script.onShownContext);
    if (script.cancel)
        return OD_PRESET_CANCELLED;
    if (script.preview) {
        request->previewContext = script.previewContext;
        SendToPage(page, PDM_FETCH, kFetchFromControls, payload);
        SendToPage(page, PDM_PREVIEW, 0, payload);
    }
    if (!SendToPage(page, PDM_FETCH, kFetchFromControls, payload))
        return OD_PRESET_REFUSED;
    if (!SendToPage(page, PDM_CHECK, 0, payload))
        return OD_PRESET_REFUSED;
    return 1;
}

bool ChoiceIsPossible(const PresetDialogRequest* request, const PresetScript& script)
{
    if (!request->dialogProc || (request->payloadSize && !request->payload))
        return false;
    if (script.choice == PresetChoice::Builtin)
        return script.builtinIndex >= 0 && script.builtinIndex < 0x7FFF;
    return true;
}

void SaveAccepted(const PresetDialogRequest* request, const std::string& name)
{
    std::string text;
    if (FormatPayloadText(request->payloadFormat, request->payload, static_cast<int32_t>(request->payloadSize), &text))
        SavePreset(request->storeKey, request->processId, name.c_str(), text);
}

// The frame and page as the script plays them, never shown.
int32_t PlayScriptedDialog(HWND owner, PresetDialogRequest* request, const PresetScript& script,
                           const std::vector<uint8_t>& settings)
{
    HWND frame = CreatePresetFrame(owner, request);
    HWND page = frame ? CreatePresetPage(frame, request, PageEmbedding::AsTemplateSays) : nullptr;
    const int32_t result = page ? PlayScript(page, request, script, settings) : OD_PRESET_REFUSED;
    if (page)
        DestroyWindow(page);
    if (frame)
        DestroyWindow(frame);
    return result;
}

}  // namespace

extern "C" ODLUSR_API int32_t ODLAPI PresetDialogBox(HWND owner, PresetDialogRequest* request)
{
    const PresetScript script = TakePresetScript();
    ClearPageLog();
    if (!request || !ChoiceIsPossible(request, script))
        return OD_PRESET_REFUSED;
    std::vector<uint8_t> settings;
    const bool fromText = script.choice == PresetChoice::Text || script.choice == PresetChoice::Saved;
    if (fromText && !SettingsFromText(request, script, &settings))
        return OD_PRESET_REFUSED;

    const uint8_t* payloadBytes = static_cast<const uint8_t*>(request->payload);
    const std::vector<uint8_t> original(payloadBytes, payloadBytes + request->payloadSize);
#if defined(_WIN32)
    const int32_t result =
        UiWaitsForPerson() ? RunPresetFrame(owner, request) : PlayScriptedDialog(owner, request, script, settings);
#else
    const int32_t result = PlayScriptedDialog(owner, request, script, settings);
#endif
    if (result < 0) {
        if (!original.empty())
            memcpy(request->payload, original.data(), original.size());
        return result;
    }
    KeepAcceptedPayload(request->payload, request->payloadSize);
    if (!script.saveAs.empty())
        SaveAccepted(request, script.saveAs);
    return result;
}
