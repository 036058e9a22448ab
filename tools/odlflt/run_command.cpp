// odlflt run: one process over a selection of a sound file, the result written to a new file.
#include <signal.h>

#include <cstdio>
#include <new>

#include "abi/process_result.h"
#include "host_sound_handle.h"
#include "odl_host_script.h"
#include "odl_ui_script.h"
#include "output_file.h"
#include "output_format.h"
#include "output_writing.h"
#include "plugin_loader.h"
#include "preset_choice.h"
#include "settings_text.h"
#include "sound_file.h"
#include "termination_signals.h"
#include "tool_commands.h"

namespace {

int Fail(const std::string& message, int status = kExitFailure)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return status;
}

void Note(const std::string& message)
{
    std::fprintf(stderr, "odlflt: note: %s\n", message.c_str());
}

std::string AvailableProcesses(const std::vector<PluginProcess>& processes)
{
    if (processes.empty())
        return "the plug-in offers no processes";
    std::string names = "available:";
    for (const PluginProcess& process : processes)
        names += " " + process.name;
    return names;
}

// Frames the process's stream wrote back before it stopped.
int64_t FramesWrittenByStreams()
{
    int64_t frames = 0;
    const int32_t calls = OdScript_StreamCallCount();
    for (int32_t i = 0; i < calls; ++i) {
        OdStreamCall call{};
        if (OdScript_StreamCallAt(i, &call) == 0 && call.kind == ODL_STREAM_WRITE && call.result == 0)
            frames += call.done;
    }
    return frames;
}

// Why a process returned `code`. Refusals with a message text were already shown by the plug-in
// through the host's message box, which the stand-in host echoes to standard error.
std::string DescribeFailure(const PluginLibrary& plugin, const ToolOptions& options, const ToolSelection& selection,
                            int32_t code)
{
    switch (code) {
    case PROCESS_FAILED:
        if (options.preset || options.settings)
            return "the preset dialog did not take the choice (no such preset, or settings that do not fit), "
                   "or memory ran out";
        return "cancelled at the preset dialog, or memory ran out";
    case PROCESS_FILTERING_CANCELLED:
        return "cancelled while filtering";
    case PROCESS_STREAM_CANCELLED: {
        const int64_t filtered = FramesWrittenByStreams();
        const int64_t selected = static_cast<int64_t>(selection.selEnd) - selection.selStart + 1;
        return "cancelled while filtering, with " + std::to_string(filtered) + " of the selection's " +
               std::to_string(selected) + " frames filtered";
    }
    case PROCESS_NOTHING_CHANGED:
        return "cancelled before any sample changed";
    case PROCESS_SHORT_READ:
        return "stopped: the host's stream read fewer frames than asked for";
    case ODL_STREAM_IO_FAILED:
        return std::string("stopped: the sound's store in TMPDIR (") + OdHostSound_StoreFolder() +
               ") could not be written (the disk is full?)";
    default:
        return plugin.StopReason(code);
    }
}

// The cache window of the call covers the selection (as much as the address space has room
// for), as an editor places it for a process; it is placed at the process's first sample call,
// so that a process that streams the sound (the Paragraphic EQ) has no window made present that
// it never reads.
void SelectInHostSound(OdHostSound* sound, const ToolSelection& selection)
{
    OdHostSound_SetSelection(sound, selection.selStart, selection.selEnd);
    OdHostSound_SetChannelSelect(sound, selection.channelSelect);
    OdHostSound_CacheSelectionOnFirstAccess(sound);
}

// The tool never changes its input, and a run that does not finish writes nothing: the input
// file is the undo. So the host answers the process's undo question with "go on without undo
// data", which saves a copy of the whole selection. The plug-in asks as it always does.
void GoOnWithoutUndo()
{
    OdScript_SetCheckUndoAnswer(1);
}

// A streaming process moves a block of this many frames per read and write: with the sound on
// disk each is a system call, and long blocks keep them few. (Progress and Ctrl-C are checked
// per block: 65 536 frames are a few milliseconds of filtering.)
constexpr int32_t kStreamBlockFrames = 65536;

TouchedRegion RegionOf(const ToolSelection& selection)
{
    return TouchedRegion{selection.selStart, selection.selEnd, selection.channelSelect};
}

// OUT straight into a pipe, in a format written without seeking: nothing goes through TMPDIR.
// A reader sees the stream end early when the run is stopped while writing.
int WriteIntoPipe(const ToolOptions& options, const SoundFile& file, const WriteRequest& request,
                  const OutputFile& output)
{
    std::string error;
    HoldTerminationWhileWriting();
    if (TerminationRequested())
        EndTerminated(options.output, "before writing");
    const bool written = file.Write(output.Target(), request, error);
    if (TerminationRequested())
        EndTerminated(options.output, "while writing");
    return written ? kExitSuccess : Fail(error);
}

bool GoesStraightIntoPipe(const OutputFile& output, int format)
{
    return output.IsPipe() && WrittenWithoutSeeking(format);
}

// OUT's own file as the sound's store, where OUT's samples are the store's bytes: the sound is
// read straight into the file it is written as, so that writing OUT copies no sample, at any
// length, and nothing but OUT's own folder needs room for it.
SampleStorePlace PlaceStoreInOutput(const ToolOptions& options, const SoundFile& file, OutputFile& output)
{
    OutputFormat format;
    std::string error;
    if (!ChooseOutputFormat(options.output, file.Format(), file.Channels(), file.SampleRate(), file.KeepsInputBlocks(),
                            format, error))
        return {};
    const int written = format.format != 0 ? format.format : file.Format();
    const int64_t offset = GoesStraightIntoPipe(output, written) ? -1 : file.StoreOffsetInOutput(written);
    const int fd = offset < 0 ? -1 : output.OpenUnnamed();
    if (fd < 0)
        return {};
    const std::string folder = output.UnnamedFolder();
    return SampleStorePlace{
        fd, offset, output.InTemporaryFolder() ? "TMPDIR (" + folder + ")" : "the folder of OUT (" + folder + ")"};
}

// OUT from the filtered sound: into its temporary file and then in place, or into a pipe.
int WriteOutput(const ToolOptions& options, const SoundFile& file, OutputFile& output, const OutputFormat& format,
                const ToolSelection& selection)
{
    WriteRequest request;
    request.format = format.format;
    request.touched = RegionOf(selection);
    request.stopRequested = TerminationRequested;
    if (GoesStraightIntoPipe(output, format.format != 0 ? format.format : file.Format()))
        return WriteIntoPipe(options, file, request, output);
    return WriteOutputFile(options.output, output, [&](const std::string& path, std::string& error) {
        if (file.StoredInPlace() && output.HoldsUnnamed())
            return file.WriteInPlace(output.UnnamedDescriptor(), path, request, error);
        return file.Write(path, request, error);
    });
}

int RunProcessOnFile(const ToolOptions& options, SoundFile& file)
{
    std::string error;
    PluginLibrary plugin;
    if (!plugin.Open(DefaultPluginPath(), error))
        return Fail(error);
    std::vector<PluginProcess> processes = plugin.Processes();
    const PluginProcess* process = FindProcess(processes, options.process);
    if (!process)
        return Fail("the process '" + options.process + "' is not available (" + AvailableProcesses(processes) + ")",
                    kExitUsage);
    OdUi_SetProgressBarMode(options.quiet       ? OD_PROGRESS_BAR_NEVER
                            : options.barAlways ? OD_PROGRESS_BAR_ALWAYS
                                                : OD_PROGRESS_BAR_AUTO);
    if (options.settings && !CheckSettingsText(*process, *options.settings, error))
        return Fail(error, kExitUsage);

    OutputFile output;
    if (!output.Prepare(options.output, error))
        return Fail(error);
    if (!options.temporaryTag.empty())
        output.NameTemporaryBy(options.temporaryTag);
    if (options.folderFlushedByBatch)
        output.LeaveFolderToCaller();
    if (IsSameFile(options.input, output.Target()))
        return Fail(options.output + ": is the input file itself; the input is never overwritten");
    const auto placeInOutput = [&](const SoundFile& read) { return PlaceStoreInOutput(options, read, output); };
    if (!file.Read(options.input, error, placeInOutput))
        return Fail(error);
    OutputFormat format;
    if (!ChooseOutputFormat(options.output, file.Format(), file.Channels(), file.SampleRate(), file.KeepsInputBlocks(),
                            format, error))
        return Fail(error);
    ToolSelection selection;
    if (!ResolveSelection(options, file.Frames(), file.Channels(), selection, error))
        return Fail(options.input + ": " + error, kExitUsage);
    const uint32_t rate = static_cast<uint32_t>(file.SampleRate());
    if (const int status = CheckAndScriptPresetChoice(options, *process, file.Channels(), rate, error);
        status != kExitSuccess)
        return Fail(error, status);
    for (const std::string& note : format.notes)
        Note(note);
    if (file.NotANumberCount() > 0)
        Note(options.input + ": " + std::to_string(file.NotANumberCount()) +
             " samples are NaN (not a number); the process takes them as 0");

    SelectInHostSound(file.Sound(), selection);
    GoOnWithoutUndo();
    OdScript_SetStreamBlockFrames(kStreamBlockFrames);
    const int32_t result = process->entry->process(OdHostSound_Context(file.Sound()));
    // The window's pages go back to the system: OUT is written from the store in chunks.
    OdHostSound_CacheOff(file.Sound());
    if (result != PROCESS_DONE)
        return Fail(process->name + ": " + DescribeFailure(plugin, options, selection, result) + "; " + options.output +
                    " not written");
    return WriteOutput(options, file, output, format, selection);
}

}  // namespace

int RunProcessCommand(const ToolOptions& options)
{
    CatchTerminationSignals(options.output);
    SoundFile file;
    try {
        return RunProcessOnFile(options, file);
    } catch (const std::bad_alloc&) {
        // The sound's own memory is checked where it is taken; this is what is left (the
        // blocks of a write, the names and texts around them).
        const double megabytes = static_cast<double>(file.SampleCount()) * 2 / (1 << 20);
        return Fail(options.input + ": not enough memory to hold this sound (" +
                    std::to_string(static_cast<int64_t>(megabytes) + 1) + " MB)");
    }
}
