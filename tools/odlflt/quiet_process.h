// The plug-in and one of its processes, opened for a command that looks at the process's filter
// (taps, response, view) rather than running it over a file: no progress bar, and the settings
// text checked against the process's payload form before anything is shown.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "plugin_loader.h"

struct QuietProcess {
    PluginLibrary plugin;
    std::vector<PluginProcess> processes;
    const PluginProcess* process = nullptr;
};

// Opens the plug-in and finds the process the options name. False with a one-line error.
bool OpenQuietProcess(const ToolOptions& options, QuietProcess& opened, std::string& error);
