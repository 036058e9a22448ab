// --preset and --settings, handed to the host's preset dialog as the user's choice.
#pragma once

#include <stdint.h>

#include <string>

#include "command_line.h"
#include "plugin_loader.h"

// Checks the options' choice before anything runs: a built-in preset by number or name, a saved
// preset whose text fits the process's text form, or settings text that does. Answers the exit
// status: kExitUsage with a one-line error for a choice that is wrong, kExitFailure for a preset
// store that cannot be read.
int CheckPresetChoice(const ToolOptions& options, const PluginProcess& process, int32_t channels, uint32_t sampleRate,
                      std::string& error);

// Scripts the next preset dialog of `process`: a built-in preset by number or name, a saved
// preset by name, or settings text; with none of them the dialog is accepted on the process's
// defaults. False with a one-line error when --preset names no preset of the process.
bool ScriptPresetChoice(const ToolOptions& options, const PluginProcess& process, int32_t channels, uint32_t sampleRate,
                        std::string& error);

// CheckPresetChoice, then ScriptPresetChoice, as a run does them: the choice is resolved once
// (each resolution opens the process's preset dialog). Settings text is taken as checked by
// CheckSettingsText already.
int CheckAndScriptPresetChoice(const ToolOptions& options, const PluginProcess& process, int32_t channels,
                               uint32_t sampleRate, std::string& error);

// True when the text is a preset number rather than a name.
bool IsPresetNumber(const std::string& text);
