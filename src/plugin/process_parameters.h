// The processes' tables of controls, found through their descriptors: by place in the menu or by
// the name the command line gives a process.
#pragma once

#include "base/parameter_table.h"
#include "process_modules.h"

inline constexpr int PARAMETER_TABLE_COUNT = static_cast<int>(PROCESS_MODULE_COUNT);

// Table k (0 to PARAMETER_TABLE_COUNT - 1) in the order of the process table, or null.
inline const ParameterTable* ParameterTableAt(int index)
{
    if (index < 0 || index >= PARAMETER_TABLE_COUNT)
        return nullptr;
    return &kProcessCores.cores[index]->parameters();
}

// The table of the process named `process` (exactly, lower case), or null.
inline const ParameterTable* FindParameterTable(const char* process)
{
    const ProcessCore* core = FindProcessCore(process);
    return core ? &core->parameters() : nullptr;
}
