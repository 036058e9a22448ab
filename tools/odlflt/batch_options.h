// The options of `run` over many files: `run PROCESS IN... --output-dir DIR [--jobs N]`.
#pragma once

#include <string>

#include "command_line.h"

// Whether `name` is one of the options that make `run` a batch.
bool IsBatchOption(const std::string& name);

// Reads the value of --output-dir or --jobs into the options; false with a one-line error.
bool ParseBatchValue(const std::string& name, const std::string& text, ToolOptions& options, std::string& error);

// The inputs and outputs of a batch, once every argument is read: at least one input, no -o,
// and no two inputs of the same name, whose outputs in DIR would be one file. False with a
// one-line error.
bool CheckBatchOptions(const ToolOptions& options, std::string& error);

// The file a batch writes for `input`: the input's own name in the output folder.
std::string BatchOutputPath(const std::string& outputDir, const std::string& input);

// The name of a file without its folders.
std::string FileNameOf(const std::string& path);
