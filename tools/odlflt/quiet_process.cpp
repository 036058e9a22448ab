#include "quiet_process.h"

#include "odl_ui_script.h"
#include "preset_choice.h"
#include "tool_commands.h"

int OpenQuietProcess(const ToolOptions& options, int32_t channels, uint32_t sampleRate, QuietProcess& opened,
                     std::string& error)
{
    if (!opened.plugin.Open(DefaultPluginPath(), error))
        return kExitFailure;
    opened.processes = opened.plugin.Processes();
    opened.process = FindProcess(opened.processes, options.process);
    if (!opened.process) {
        error = "the plug-in offers no process '" + options.process + "'";
        return kExitUsage;
    }
    OdUi_SetProgressBarMode(OD_PROGRESS_BAR_NEVER);
    return CheckPresetChoice(options, *opened.process, channels, sampleRate, error);
}
