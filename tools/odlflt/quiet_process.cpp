#include "quiet_process.h"

#include "odl_ui_script.h"
#include "settings_text.h"

bool OpenQuietProcess(const ToolOptions& options, QuietProcess& opened, std::string& error)
{
    if (!opened.plugin.Open(DefaultPluginPath(), error))
        return false;
    opened.processes = opened.plugin.Processes();
    opened.process = FindProcess(opened.processes, options.process);
    if (!opened.process) {
        error = "the plug-in offers no process '" + options.process + "'";
        return false;
    }
    OdUi_SetProgressBarMode(OD_PROGRESS_BAR_NEVER);
    return !options.settings || CheckSettingsText(*opened.process, *options.settings, error);
}
