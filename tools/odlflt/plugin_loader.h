// The plug-in loaded the way the host loads it: the shared library, its export OndrelPlugIn, the
// descriptor that query 100 hands out and the process table behind it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include <windows.h>

#include "abi/plugin_descriptor.h"

// One row of the process table, as a person names and reads it.
struct PluginProcess {
    std::string name;  // the command-line name: the menu item in lower case, letters and digits only
    std::string menuGroup;
    std::string menuItem;
    std::string help;  // the row's help string, from the plug-in's string table
    const ProcessEntry* entry = nullptr;
};

class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Loads the library and asks it for its descriptor. False with a one-line error otherwise.
    bool Open(const std::string& path, std::string& error);

    // The module handle the plug-in knows itself by: natively, the handle dlopen gave.
    HINSTANCE Module() const { return static_cast<HINSTANCE>(handle_); }
    const PluginDescriptor* Descriptor() const { return descriptor_; }

    // A string resource of the plug-in, "" when it has none of that id.
    std::string LoadText(uint32_t id) const;

    std::vector<PluginProcess> Processes() const;

    // Why a process stopped with `code`, in the plug-in's own words where its string table has
    // a text of that id (its refusals return their message's id), else the code itself.
    std::string StopReason(int32_t code) const;

private:
    void* handle_ = nullptr;
    const PluginDescriptor* descriptor_ = nullptr;
};

// "Parametric..." -> "parametric".
std::string ProcessNameFromMenuItem(const char* menuItem);

// The process of that command-line name, or null.
const PluginProcess* FindProcess(const std::vector<PluginProcess>& processes, const std::string& name);

// The library to load: $ODLFLT_PLUGIN when set, else libodlflt32.so in lib/odlflt/ (installed)
// or lib/ (the build tree) beside the tool's bin folder, or in the tool's own folder.
std::string DefaultPluginPath();
