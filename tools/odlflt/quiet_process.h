// The plug-in and one of its processes, opened for a command that looks at the process's filter
// (taps, response, view) rather than running it over a file: no progress bar, and the preset or
// settings text checked before anything is shown, as a run checks them.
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

// Opens the plug-in, finds the process the options name and checks their preset or settings for
// a sound of `channels` at `sampleRate`. Answers the exit status, with a one-line error when it
// is not success: kExitUsage for a process, preset or settings text that does not fit.
int OpenQuietProcess(const ToolOptions& options, int32_t channels, uint32_t sampleRate, QuietProcess& opened,
                     std::string& error);
