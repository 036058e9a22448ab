// odlflt list: what the plug-in's descriptor offers, as the host's menu would show it.
#include <cstdio>

#include "builtin_presets.h"
#include "plugin_loader.h"
#include "tool_commands.h"

namespace {

// Major version in bits 24 to 31, minor in 16 to 23, build number in 0 to 15.
std::string VersionText(uint32_t version)
{
    return std::to_string(version >> 24) + "." + std::to_string((version >> 16) & 0xFF) + "." +
           std::to_string(version & 0xFFFF);
}

// The sound the presets are read for: stereo at the most common rate.
constexpr int32_t kCatalogueChannels = 2;
constexpr uint32_t kCatalogueRate = 44100;

void PrintPresets(const PluginProcess& process)
{
    PresetCatalogue catalogue = ReadPresetCatalogue(process, kCatalogueChannels, kCatalogueRate);
    if (catalogue.builtinNames.empty())
        return;
    std::printf("%-12s  built-in presets (--preset N or NAME; 0 is the defaults):\n", "");
    for (size_t k = 0; k < catalogue.builtinNames.size(); ++k) {
        const std::string& name = catalogue.builtinNames[k];
        std::printf("%-12s  %4zu  %s\n", "", k, name.empty() ? "(no name)" : name.c_str());
    }
}

void PrintProcessTable(const PluginLibrary& plugin, const std::vector<PluginProcess>& processes)
{
    const PluginDescriptor* descriptor = plugin.Descriptor();
    std::string name = plugin.LoadText(descriptor->nameString);
    std::printf("%s, version %s\n", name.empty() ? "(unnamed plug-in)" : name.c_str(),
                VersionText(descriptor->version).c_str());
    if (processes.empty()) {
        std::printf("The plug-in offers no processes.\n");
        return;
    }
    for (const PluginProcess& process : processes) {
        std::printf("\n%-12s  menu %s > %s\n", process.name.c_str(), process.menuGroup.c_str(),
                    process.menuItem.c_str());
        std::printf("%-12s  %s\n", "", process.help.empty() ? "(no help text)" : process.help.c_str());
        PrintPresets(process);
    }
}

}  // namespace

int RunListCommand(const ToolOptions& options)
{
    PluginLibrary plugin;
    std::string error;
    if (!plugin.Open(DefaultPluginPath(), error)) {
        std::fprintf(stderr, "odlflt: %s\n", error.c_str());
        return kExitFailure;
    }
    std::vector<PluginProcess> processes = plugin.Processes();
    if (options.namesOnly) {
        for (const PluginProcess& process : processes)
            std::printf("%s\n", process.name.c_str());
    } else {
        PrintProcessTable(plugin, processes);
    }
    return kExitSuccess;
}
