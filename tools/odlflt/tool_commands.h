// The commands of odlflt. Each prints its own one-line error and answers the exit status.
#pragma once

#include "command_line.h"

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
