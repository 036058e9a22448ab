// odlflt run: one process over a selection of a sound file, the result written to a new file.
#include <signal.h>

#include <cstdio>

#include "host_sound_handle.h"
#include "odl_host_script.h"
#include "odl_ui_script.h"
#include "plugin_loader.h"
#include "preset_choice.h"
#include "settings_text.h"
#include "sound_file.h"
#include "tool_commands.h"

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return kExitFailure;
}

std::string AvailableProcesses(const std::vector<PluginProcess>& processes)
{
    if (processes.empty())
        return "the plug-in offers no processes yet";
    std::string names = "available:";
    for (const PluginProcess& process : processes)
        names += " " + process.name;
    return names;
}

// Why a process returned `code`. Refusals with a message text were already shown by the plug-in
// through the host's message box, which the stand-in host echoes to standard error.
std::string DescribeFailure(const ToolOptions& options, int32_t code)
{
    switch (code) {
    case -1:
        if (options.preset || options.settings)
            return "the preset dialog did not take the choice (no such preset, or settings that do not fit), "
                   "or memory ran out";
        return "cancelled at the preset dialog, or memory ran out";
    case 1:
        return "cancelled while filtering";
    case -21:
        return "cancelled before any sample changed";
    default:
        return "stopped with code " + std::to_string(code);
    }
}

void SelectInHostSound(OdHostSound* sound, const ToolSelection& selection)
{
    OdHostSound_SetSelection(sound, selection.selStart, selection.selEnd);
    OdHostSound_SetChannelSelect(sound, selection.channelSelect);
}

// The tool never changes its input, and a run that does not finish writes nothing: the input
// file is the undo. So the host answers the process's undo question with "go on without undo
// data", which saves a copy of the whole selection. The plug-in asks as it always does.
void GoOnWithoutUndo()
{
    OdScript_SetCheckUndoAnswer(1);
}

// Ctrl-C while the result is written waits until the output is whole and in place.
bool WriteWithoutInterruption(const SoundFile& file, const std::string& path, std::string& error)
{
    sigset_t interrupt, previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &previous);
    bool written = file.write(path, error);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

// The sound of IN with the selection the options ask for.
bool LoadSound(const ToolOptions& options, SoundFile& file, ToolSelection& selection, std::string& error)
{
    if (IsSameFile(options.input, options.output)) {
        error = options.output + ": is the input file itself; the input is never overwritten";
        return false;
    }
    if (!file.read(options.input, error))
        return false;
    if (!ResolveSelection(options, file.frames(), file.channels(), selection, error)) {
        error = options.input + ": " + error;
        return false;
    }
    return true;
}

const PluginProcess* FindRequestedProcess(const std::vector<PluginProcess>& processes, const std::string& name,
                                          std::string& error)
{
    const PluginProcess* process = FindProcess(processes, name);
    if (!process)
        error = "the process '" + name + "' is not available (" + AvailableProcesses(processes) + ")";
    return process;
}

}  // namespace

int RunProcessCommand(const ToolOptions& options)
{
    std::string error;
    SoundFile file;
    ToolSelection selection;
    if (!LoadSound(options, file, selection, error))
        return Fail(error);

    PluginLibrary plugin;
    if (!plugin.open(DefaultPluginPath(), error))
        return Fail(error);
    std::vector<PluginProcess> processes = plugin.processes();
    const PluginProcess* process = FindRequestedProcess(processes, options.process, error);
    if (!process)
        return Fail(error);

    SelectInHostSound(file.sound(), selection);
    GoOnWithoutUndo();
    OdUi_SetProgressBarMode(options.quiet       ? OD_PROGRESS_BAR_NEVER
                            : options.barAlways ? OD_PROGRESS_BAR_ALWAYS
                                                : OD_PROGRESS_BAR_AUTO);
    if (options.settings && !CheckSettingsText(*process, *options.settings, error))
        return Fail(error);
    if (!ScriptPresetChoice(options, *process, file.channels(), static_cast<uint32_t>(file.sampleRate()), error))
        return Fail(error);
    int32_t result = process->entry->process(OdHostSound_Context(file.sound()));
    if (result != 0)
        return Fail(process->name + ": " + DescribeFailure(options, result) + "; " + options.output + " not written");

    if (!WriteWithoutInterruption(file, options.output, error))
        return Fail(error);
    return kExitSuccess;
}
