// The processes the library offers, in the host's menu order: the one list that the process
// table, the fuzz targets and the command-line tool read. A process is added here by its
// descriptor's header and one line in the list.
#pragma once

#include <stddef.h>
#include <string.h>

#include "glue/process_module.h"
#include "graphic/graphic_module.h"
#include "paragraphic/paragraphic_module.h"
#include "parametric/parametric_module.h"

inline constexpr const ProcessModule* kProcessModules[] = {
    &kParametricModule,
    &kParagraphicModule,
    &kGraphicModule,
};

inline constexpr size_t PROCESS_MODULE_COUNT = sizeof kProcessModules / sizeof kProcessModules[0];

// The cores of the list, in its order, for whatever links the settings cores without the plug-in
// (the tool, the settings fuzz target): worked out at compile time, so the processes' own code
// is not pulled in by it.
struct ProcessCoreList {
    const ProcessCore* cores[PROCESS_MODULE_COUNT];
};

constexpr ProcessCoreList CoresOfModules()
{
    ProcessCoreList list{};
    for (size_t i = 0; i < PROCESS_MODULE_COUNT; ++i)
        list.cores[i] = kProcessModules[i]->core;
    return list;
}

inline constexpr ProcessCoreList kProcessCores = CoresOfModules();

// The core named `name`, or null.
inline const ProcessCore* FindProcessCore(const char* name)
{
    for (const ProcessCore* core : kProcessCores.cores)
        if (strcmp(core->name, name) == 0)
            return core;
    return nullptr;
}
