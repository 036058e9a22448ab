// What the rest of the tree knows of one process: each process folder holds its descriptor
// (xxx_module.h), and the shell's module list (plugin/process_modules.h) names them in menu
// order. The process table, the fuzz targets and the command-line tool read the descriptors
// instead of keeping tables of their own.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "abi/plugin_descriptor.h"

struct FilterDesignSpec;
struct ParameterTable;
struct SignalFormat;

// The part of a process that needs neither its page nor a host: the settings payload and what
// becomes of it. It lives in the process's settings core, which the tool and the tests link
// without the plug-in.
struct ProcessCore {
    const char* name;           // lower case, as the command line names the process
    const char* payloadFormat;  // the payload's text form in the host's preset store
    uint32_t payloadSize;       // bytes: one 32-bit word for each conversion of payloadFormat
    int32_t presetCount;        // built-in presets, row 0 (the defaults) included
    // Brings `payload` into range for a sound of `sampleRate`, in place, as a run does after the
    // dialog. Always 1.
    int32_t (*normalise)(uint32_t sampleRate, void* payload);
    // The design request a run makes of a normalised payload for the channels `channelSelect` of
    // a sound of `channelCount` at `sampleRate`; null for a process that designs no FIR kernel.
    void (*firRequest)(const void* payload, uint32_t sampleRate, uint32_t channelCount, uint32_t channelSelect,
                       FilterDesignSpec* spec, SignalFormat* format);
    // Its controls by name (base/parameter_table.h): what the command line and the plug-ins'
    // ports read.
    const ParameterTable& (*parameters)();
};

// A process as the shell offers it: its core, its row of the process table and its page.
struct ProcessModule {
    const ProcessCore* core;
    ProcessFunction run;
    const char* title;        // of its preset dialog and progress display
    const char* menuItem;     // under the group "EQ"
    uint32_t iconIndex;       // cell of the menu icon strip, bitmap 10
    uint32_t helpString;      // string resource of its one-line help
    uint32_t processId;       // also carried by its preset dialog request
    uint32_t dialogTemplate;  // the page's dialog template
    DLGPROC dialogPage;       // the page's dialog procedure
};

// The number of conversions ("%d") in a payload format, for the compile-time checks.
constexpr uint32_t PayloadConversions(const char* format)
{
    uint32_t count = 0;
    for (; *format; ++format)
        count += *format == '%';
    return count;
}

// Whether a descriptor is whole: its texts there, the payload one word per conversion, row 0 of
// the presets there. The process table checks every descriptor it is made from. (Its function
// pointers cannot be checked here: a sanitized build does not take a function's address as a
// constant.)
constexpr bool IsWholeModule(const ProcessModule& module)
{
    const ProcessCore& core = *module.core;
    return module.title && module.menuItem && core.name && core.payloadFormat &&
           core.payloadSize == 4 * PayloadConversions(core.payloadFormat) && core.presetCount >= 1;
}
