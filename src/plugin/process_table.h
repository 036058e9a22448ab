// The process table: one row per process the library offers, in the host's menu order.
#pragma once

#include "abi/plugin_descriptor.h"
#include "process_modules.h"

enum : uint32_t { PROCESS_TABLE_ROWS = PROCESS_MODULE_COUNT };

// The rows the descriptor points to, one for each module of the list, in its order.
struct ProcessTable {
    ProcessEntry rows[PROCESS_TABLE_ROWS];
};

// Constant-initialised and read-only for the library's lifetime.
extern const ProcessTable kProcessTable;
