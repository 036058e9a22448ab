// The process table: one row per process the library offers, in the host's menu order.
#pragma once

#include "plugin_descriptor.h"

// First row of the table, and how many rows it has. Rows arrive with their processes.
const ProcessEntry* ProcessTableRows();
uint32_t ProcessTableRowCount();
