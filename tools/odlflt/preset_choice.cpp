#include "preset_choice.h"

#include <cstdlib>
#include <vector>

#include "builtin_presets.h"
#include "chosen_settings.h"
#include "odl_ui_script.h"
#include "settings_text.h"
#include "tool_commands.h"

namespace {

// What --preset or --settings stands for, once checked.
struct ResolvedChoice {
    enum class Kind { Defaults, Text, Builtin, Saved, Typed } kind = Kind::Defaults;
    int32_t builtin = 0;
    std::string typedText;  // Typed: the choice with the NAME=VALUE words on top, as settings text
};

// The text of the user's preset `name`, however long; false when there is none or the store
// cannot be read (`problem` then says why).
bool FindSavedPreset(const PresetCatalogue& catalogue, const std::string& name, std::string& text, std::string& problem)
{
    if (LoadSavedPreset(catalogue, name, text))
        return true;
    problem = PresetStoreProblemText();
    return false;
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

int ResolveBuiltinNumber(const std::string& processName, const PresetCatalogue& catalogue, int32_t number,
                         ResolvedChoice& choice, std::string& error)
{
    const int32_t count = static_cast<int32_t>(catalogue.builtinNames.size());
    if (catalogue.shown && number >= count) {
        error = processName + " has " + std::to_string(count) + " built-in presets, numbered 0 to " +
                std::to_string(count - 1);
        return kExitUsage;
    }
    choice.kind = ResolvedChoice::Kind::Builtin;
    choice.builtin = number;
    return kExitSuccess;
}

// A built-in preset's name first, then the user's saved presets; a saved one is held to the
// process's text form as --settings is.
int ResolvePresetName(const PluginProcess& process, const PresetCatalogue& catalogue, const std::string& name,
                      ResolvedChoice& choice, std::string& error)
{
    choice.builtin = FindBuiltinPreset(catalogue, name);
    if (choice.builtin >= 0) {
        choice.kind = ResolvedChoice::Kind::Builtin;
        return kExitSuccess;
    }
    std::string text, problem;
    if (FindSavedPreset(catalogue, name, text, problem)) {
        choice.kind = ResolvedChoice::Kind::Saved;
        return CheckSettingsText(process, text, error, "the saved preset '" + name + "'") ? kExitSuccess : kExitUsage;
    }
    if (!problem.empty()) {
        error = problem + "; --preset " + name + " cannot be looked up";
        return kExitFailure;
    }
    error = process.name + " has no preset called '" + name + "' (built-in: " + BuiltinNamesText(catalogue) + ")";
    return kExitUsage;
}

// Typed controls on top of the choice: the dialog is handed the result as settings text.
int ResolveTypedControls(const ToolOptions& options, const PluginProcess& process, int32_t channels,
                         uint32_t sampleRate, std::string& text, std::string& error)
{
    PresetCatalogue catalogue = ReadPresetCatalogue(process, channels, sampleRate);
    std::vector<uint8_t> payload;
    if (!ChosenPayload(options, process.name, catalogue, payload, error))
        return kExitUsage;
    if (!PayloadText(catalogue, payload, text)) {
        error = process.name + ": the settings cannot be written in their text form";
        return kExitFailure;
    }
    return kExitSuccess;
}

// Whether settings text still needs its check, or has had it (CheckSettingsText) already.
enum class TextCheck { Needed, Done };

int ResolveChoice(const ToolOptions& options, const PluginProcess& process, int32_t channels, uint32_t sampleRate,
                  ResolvedChoice& choice, std::string& error, TextCheck textCheck = TextCheck::Needed)
{
    if (!options.assignments.empty()) {
        choice.kind = ResolvedChoice::Kind::Typed;
        return ResolveTypedControls(options, process, channels, sampleRate, choice.typedText, error);
    }
    if (options.settings) {
        choice.kind = ResolvedChoice::Kind::Text;
        if (textCheck == TextCheck::Done)
            return kExitSuccess;
        return CheckSettingsText(process, *options.settings, error) ? kExitSuccess : kExitUsage;
    }
    if (!options.preset)
        return kExitSuccess;
    PresetCatalogue catalogue = ReadPresetCatalogue(process, channels, sampleRate);
    if (IsPresetNumber(*options.preset))
        return ResolveBuiltinNumber(process.name, catalogue, std::atoi(options.preset->c_str()), choice, error);
    return ResolvePresetName(process, catalogue, *options.preset, choice, error);
}

// Scripts the next preset dialog with the resolved choice.
void ScriptChoice(const ToolOptions& options, const ResolvedChoice& choice)
{
    switch (choice.kind) {
    case ResolvedChoice::Kind::Defaults:
        break;
    case ResolvedChoice::Kind::Text:
        OdUiScript_PresetChooseText(options.settings->c_str());
        break;
    case ResolvedChoice::Kind::Builtin:
        OdUiScript_PresetChooseBuiltin(choice.builtin);
        break;
    case ResolvedChoice::Kind::Saved:
        OdUiScript_PresetChooseSaved(options.preset->c_str());
        break;
    case ResolvedChoice::Kind::Typed:
        OdUiScript_PresetChooseText(choice.typedText.c_str());
        break;
    }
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

int CheckPresetChoice(const ToolOptions& options, const PluginProcess& process, int32_t channels, uint32_t sampleRate,
                      std::string& error)
{
    ResolvedChoice choice;
    return ResolveChoice(options, process, channels, sampleRate, choice, error);
}

bool ScriptPresetChoice(const ToolOptions& options, const PluginProcess& process, int32_t channels, uint32_t sampleRate,
                        std::string& error)
{
    ResolvedChoice choice;
    if (ResolveChoice(options, process, channels, sampleRate, choice, error) != kExitSuccess)
        return false;
    ScriptChoice(options, choice);
    return true;
}

int CheckAndScriptPresetChoice(const ToolOptions& options, const PluginProcess& process, int32_t channels,
                               uint32_t sampleRate, std::string& error)
{
    ResolvedChoice choice;
    const int status = ResolveChoice(options, process, channels, sampleRate, choice, error, TextCheck::Done);
    if (status == kExitSuccess)
        ScriptChoice(options, choice);
    return status;
}
