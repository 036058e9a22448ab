// The command line of odlflt: what a person asked for, checked before anything is loaded.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "typed_settings.h"

enum class ToolCommand { Help, Version, List, Run, View, Taps, Response, Params, Show, Preset };

enum class PresetAction { List, Show, Save, Delete };

enum class ChannelChoice { Both, Left, Right };

struct ToolOptions {
    ToolCommand command = ToolCommand::Help;
    bool namesOnly = false;  // list: one process name a line, for scripts
    std::string process;
    std::string input;  // run: the one input written to `output`
    std::string output;
    std::vector<std::string> inputs;  // run: every input, written to `outputDir` when it is given
    std::string outputDir;
    std::optional<int32_t> jobs;   // run with --output-dir: workers at once (default: the cores)
    std::optional<int32_t> start;  // first frame of the selection
    std::optional<int32_t> end;    // last frame, inclusive
    ChannelChoice channel = ChannelChoice::Both;
    bool quiet = false;
    bool barAlways = false;                  // run: the bar even off a terminal (a batch worker's, read by the batch)
    std::string temporaryTag;                // run: names OUT's temporary file (a batch worker's, which the batch
                                             // removes should the worker be killed)
    bool folderFlushedByBatch = false;       // run: OUT's folder is flushed by the batch, once for all its files
    std::optional<std::string> preset;       // a built-in preset: its number or its name
    std::optional<std::string> settings;     // the payload in its text format
    std::optional<uint32_t> rate;            // taps, response: the sample rate the filter is for
    int32_t channels = 1;                    // taps: the channel count of the sound it is for
    std::vector<std::string> typedSettings;  // the NAME=VALUE words as they were typed
    std::vector<ParameterAssignment> assignments;    // the same, checked against the process's table
    PresetAction presetAction = PresetAction::List;  // preset: what to do
    std::string presetName;                          // preset show, save, delete: the user preset
    bool force = false;                              // preset save: replace one of the same name
    bool markdown = false;                           // params: the table as the README shows it
};

struct ParsedCommandLine {
    bool ok = false;
    ToolOptions options;
    std::string error;  // one line, when not ok
};

// `args` are the arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

// The selection as the host hands it to a process.
struct ToolSelection {
    int32_t selStart = 0;
    int32_t selEnd = 0;
    uint32_t channelSelect = 0;  // 0 first, 1 second, 2 both
};

// Places --start, --end and --channel on a sound of `frames` frames and `channels` channels.
bool ResolveSelection(const ToolOptions& options, int32_t frames, int32_t channels, ToolSelection& selection,
                      std::string& error);
