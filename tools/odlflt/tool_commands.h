// The commands of odlflt. Each prints its own one-line error and answers the exit status.
#pragma once

#include <string>

#include "command_line.h"
#include "base/parameter_table.h"

enum ToolExitStatus {
    kExitSuccess = 0,
    kExitFailure = 1,  // a file, the plug-in or the process refused
    kExitUsage = 2,    // the command line itself is wrong
};

int RunListCommand(const ToolOptions& options);
int RunProcessCommand(const ToolOptions& options);
int RunViewCommand(const ToolOptions& options);
int RunTapsCommand(const ToolOptions& options);
int RunResponseCommand(const ToolOptions& options);
int RunParamsCommand(const ToolOptions& options);
int RunProcessHelp(const ToolOptions& options);
int RunShowCommand(const ToolOptions& options);
int RunPresetCommand(const ToolOptions& options);

// A process's controls, a line each (the params command), and as the README's Markdown table.
std::string ParameterTableText(const ParameterTable& table);
std::string ParameterTableMarkdown(const ParameterTable& table);
