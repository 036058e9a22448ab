// The records the export hands to the host: the descriptor and the process table.
#pragma once

#include "edit_context.h"
#include "odl_abi.h"

typedef int32_t(ODLAPI* ProcessFunction)(EditContext* ctx);

struct ProcessEntry {
    uint32_t reserved0;
    ProcessFunction process;  // 4
    uint32_t kind;            // 8: 100 in every row
    const char* menuGroup;    // 12
    const char* menuItem;     // 16
    uint32_t iconIndex;       // 20: cell of the icon strip, bitmap 10
    uint32_t helpString;      // 24
    uint32_t processId;       // 28
    uint32_t reserved1[3];    // 32
};

ODL_WIN32_OFFSET(ProcessEntry, process, 4);
ODL_WIN32_OFFSET(ProcessEntry, kind, 8);
ODL_WIN32_OFFSET(ProcessEntry, menuGroup, 12);
ODL_WIN32_OFFSET(ProcessEntry, menuItem, 16);
ODL_WIN32_OFFSET(ProcessEntry, iconIndex, 20);
ODL_WIN32_OFFSET(ProcessEntry, helpString, 24);
ODL_WIN32_OFFSET(ProcessEntry, processId, 28);
ODL_WIN32_OFFSET(ProcessEntry, reserved1, 32);
ODL_WIN32_SIZE(ProcessEntry, 44);

struct PluginDescriptor {
    uint32_t structSize;  // 0: 48
    uint32_t reserved0;
    char tag[4];        // 8: no terminator
    uint32_t version;   // 12
    uint32_t version2;  // 16
    uint32_t reserved1[2];
    uint32_t iconBitmap;  // 28
    uint32_t reserved2;
    uint32_t nameString;            // 36
    uint32_t processCount;          // 40
    const ProcessEntry* processes;  // 44
};

ODL_WIN32_OFFSET(PluginDescriptor, tag, 8);
ODL_WIN32_OFFSET(PluginDescriptor, version, 12);
ODL_WIN32_OFFSET(PluginDescriptor, version2, 16);
ODL_WIN32_OFFSET(PluginDescriptor, iconBitmap, 28);
ODL_WIN32_OFFSET(PluginDescriptor, nameString, 36);
ODL_WIN32_OFFSET(PluginDescriptor, processCount, 40);
ODL_WIN32_OFFSET(PluginDescriptor, processes, 44);
ODL_WIN32_SIZE(PluginDescriptor, 48);

// Entry codes of the export.
enum {
    PLUGIN_CODE_IDLE = 3,
    PLUGIN_CODE_MENU_OPEN = 4,
    PLUGIN_CODE_MENU_CLOSE = 5,
    PLUGIN_CODE_MENU_OPEN_AGAIN = 6,
    PLUGIN_CODE_MENU_CLOSE_AGAIN = 7,
    PLUGIN_CODE_QUERY = 100,
};

// The export's answer to a code it does not know.
enum : int32_t { PLUGIN_UNKNOWN_CODE_ANSWER = -1 };

// The descriptor's fixed values.
enum : uint32_t {
    PLUGIN_DESCRIPTOR_SIZE = 48,
    PLUGIN_VERSION = 0x04050031,  // major 4, minor 5, build 49
    PLUGIN_ICON_BITMAP = 10,
    PLUGIN_NAME_STRING = 5500,
    PROCESS_KIND = 100,
};

// The descriptor the export hands out; the same record for the library's lifetime.
const PluginDescriptor* PluginDescriptorRecord();
// The menu handle kept from the last menu-open code with a record, or null.
HMENU HeldMenuHandle();

#ifdef __cplusplus
extern "C" {
#endif

// The library's single export (undecorated on Windows through the module definition file).
// Arguments that may carry a pointer are pointer-sized.
#if defined(_WIN32)
#define ODL_PLUGIN_EXPORT
#else
#define ODL_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
ODL_PLUGIN_EXPORT intptr_t ODLAPI OndrelPlugIn(int32_t code, intptr_t arg, intptr_t third, intptr_t fourth);

#ifdef __cplusplus
}
#endif
