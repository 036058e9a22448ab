// The options of the two commands that look at a process's filter rather than run it over a
// file: `taps` (the designed FIR kernel) and `response` (the measured magnitude response).
#pragma once

#include <string>

#include "command_line.h"

// True for `taps` and `response`.
bool IsAnalysisCommand(ToolCommand command);

// Whether `name` is an option of the analysis command `command`.
bool IsAnalysisOption(ToolCommand command, const std::string& name);

// Reads the value of --rate or --channels into the options; false with a one-line error.
bool ParseAnalysisValue(const std::string& name, const std::string& text, ToolOptions& options, std::string& error);

// The whole command line of an analysis command, once every argument is read; false with a
// one-line error.
bool CheckAnalysisOptions(const ToolOptions& options, std::string& error);
