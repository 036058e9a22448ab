// The user's part in the next preset dialog, and what the dialogs did, for the scripting
// interface.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "odl_ui_script.h"

enum class PresetChoice { AsItCame, Builtin, Text, Saved };

struct PresetScript {
    PresetChoice choice = PresetChoice::AsItCame;
    int32_t builtinIndex = 0;
    std::string text;  // settings text, or the saved preset's name
    bool cancel = false;
    bool preview = false;
    EditContext* previewContext = nullptr;
    std::string saveAs;  // empty: do not save
    OdUiPageActions onShown = nullptr;
    void* onShownContext = nullptr;
};

// Hands out the script for the dialog about to run and clears it for the next one.
PresetScript TakePresetScript();

void ClearPageLog();
void LogPageMessage(const OdUiPageMessage& message);
void KeepAcceptedPayload(const void* payload, uint32_t size);
void ResetPresetScript();
