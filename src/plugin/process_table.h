// The process table: one row per process the library offers, in the host's menu order.
#pragma once

#include "abi/plugin_descriptor.h"

enum : uint32_t { PROCESS_TABLE_ROWS = 3 };

// Parametric, Paragraphic, Graphic: constant for the library's lifetime.
extern const ProcessEntry kProcessTable[PROCESS_TABLE_ROWS];
