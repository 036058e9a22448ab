// odlflt run over many files: `run PROCESS IN... --output-dir DIR [--jobs N]`. Each file is a
// single run of its own in a worker process (the plug-in keeps module-wide state and has no
// threads of its own), a few at a time.
#pragma once

#include "command_line.h"

// Exit status of a batch that Ctrl-C (or SIGTERM, SIGHUP) stopped, as a shell reports a
// process that SIGINT ended.
constexpr int kExitInterrupted = 130;

int RunBatchCommand(const ToolOptions& options);

// The processors this process may run on.
int32_t AvailableCores();
