// The settings a process's preset dialog accepts for a choice of --preset or --settings, learnt
// without running the process: the page is shown with the choice, read back as OK reads it, and
// cancelled.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "plugin_loader.h"

// The payload bytes the page hands back for the options' choice on a sound of `channels` and
// `sampleRate`; false with a one-line error when the choice is no preset of the process or the
// page does not take it.
bool AcceptedSettings(const ToolOptions& options, const PluginProcess& process, int32_t channels, uint32_t sampleRate,
                      std::vector<uint8_t>& payload, std::string& error);
