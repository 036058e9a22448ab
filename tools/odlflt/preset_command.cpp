// odlflt preset: the user's presets in the store the Windows frame keeps them in, under the
// frame's rules: no empty or built-in name, an existing preset replaced only when asked.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "builtin_presets.h"
#include "chosen_settings.h"
#include "odl_ui_script.h"
#include "parameter_text.h"
#include "preset_choice.h"
#include "quiet_process.h"
#include "tool_commands.h"
#include "plugin/process_parameters.h"

namespace {

// The sound the catalogue is read for; the store does not depend on it.
constexpr int32_t kCatalogueChannels = 2;
constexpr uint32_t kCatalogueRate = 44100;
// Bytes for all names of one process together, 1048576 with their line breaks.
constexpr int32_t kNamesCapacity = 1 << 20;

// Why a save or delete did not change the store, in the store's own words where it has them.
std::string StoreFailure(const std::string& consequence)
{
    // The consequence is added to whichever reason applies, as in "the preset store cannot be
    // written; nothing saved".
    const std::string problem = PresetStoreProblemText();
    return (problem.empty() ? std::string("the preset store cannot be written") : problem) + "; " + consequence;
}

// Answers the status it was given, so that a command can report and leave in one return statement.
// Without a status the exit is kExitFailure, so usage errors have to pass kExitUsage.
int Fail(const std::string& message, int status = kExitFailure)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return status;
}

// Splits the store's listing into names. Each name must end in a line break, and an empty string
// ends the list: "low\nhigh\n" gives "low" and "high", after which line stands on the closing
// zero.
std::vector<std::string> SavedNames(const PresetCatalogue& catalogue)
{
    std::vector<char> buffer(kNamesCapacity);
    std::vector<std::string> names;
    // A negative answer gives an empty list, the same as a store without presets; ListedOutcome
    // tells the two apart for the listings.
    if (OdUi_ListPresets(catalogue.storeKey.c_str(), catalogue.processId, buffer.data(), kNamesCapacity) < 0)
        return names;
    for (const char* line = buffer.data(); *line;) {
        const char* end = std::strchr(line, '\n');
        names.emplace_back(line, end);
        line = end + 1;
    }
    return names;
}

// Ignores case, so "FLAT" clashes with a built-in "Flat". Built-ins without a name are skipped and
// never match.
bool IsBuiltinName(const PresetCatalogue& catalogue, const std::string& name)
{
    for (const std::string& builtin : catalogue.builtinNames)
        if (!builtin.empty() && strcasecmp(builtin.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

// The store's own rule for names, said as the frame says it.
// The store's own rule (the frame refuses the same names).
constexpr size_t kLongestName = 127;

bool IsStorableName(const std::string& name)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // The test for an empty name must stay first, because front(), back() and name[0] need at
    // least one character. A name of 127 bytes passes and one of 128 does not. A line break inside
    // a name would make SavedNames read it as two.
    return !name.empty() && name.size() <= kLongestName && !blank(name.front()) && !blank(name.back()) &&
           name.find_first_of("=\r\n") == std::string::npos && name[0] != '[' && name[0] != '#';
}

void PrintNamedValues(const ParameterTable& table, const std::vector<uint8_t>& payload)
{
    for (uint32_t k = 0; k < table.controlCount; ++k) {
        const ParameterSpec& control = table.controls[k];
        int32_t value = 0;
        // payloadWord counts 32-bit words, so word 3 is read from bytes 12 to 15. The copy avoids
        // reading an int32_t through a byte pointer. The payload must be long enough for each
        // control of the table, which is not checked here.
        std::memcpy(&value, payload.data() + size_t{control.payloadWord} * 4, 4);
        std::printf("  %-14s  %s\n", control.name, FormatParameterValue(control, value).c_str());
    }
}

// Every control of the payload inside its range, or the first that is not.
bool InsideRanges(const ParameterTable& table, const std::vector<uint8_t>& payload, std::string& error)
{
    for (uint32_t k = 0; k < table.controlCount; ++k) {
        const ParameterSpec& control = table.controls[k];
        int32_t value = 0;
        std::memcpy(&value, payload.data() + size_t{control.payloadWord} * 4, 4);
        if (!ParameterInRange(control, value)) {
            // Only the first control out of range is named. The message already ends in "nothing
            // saved", so this check has to run before the store is written.
            error = std::string("the settings put ") + control.name + " at " + std::to_string(value) + ", outside " +
                    FormatParameterRange(control) + "; nothing saved";
            return false;
        }
    }
    return true;
}

// One saved preset a line: the process (when all are listed), the name and the settings text;
// or the names alone.
void PrintSaved(const PresetCatalogue& catalogue, const std::string& process, bool namesOnly)
{
    // An empty `process` leaves out the first column, which is how a listing of a single process
    // is printed.
    for (const std::string& name : SavedNames(catalogue)) {
        std::string text;
        LoadSavedPreset(catalogue, name, text);
        if (namesOnly)
            std::printf("%s\n", name.c_str());
        else if (!process.empty())
            std::printf("%-12s  %-32s  %s\n", process.c_str(), name.c_str(), text.c_str());
        else
            std::printf("%-32s  %s\n", name.c_str(), text.c_str());
    }
}

// A store that could not be read listed nothing: said, not passed off as an empty list.
int ListedOutcome()
{
    const std::string problem = PresetStoreProblemText();
    // Called after the rows are printed: what could be listed stays on standard output, while the
    // problem goes to standard error and into the exit status.
    return problem.empty() ? kExitSuccess : Fail(problem);
}

int ListPresets(const QuietProcess& opened, bool namesOnly)
{
    // The store is asked with the storeKey and processId of a catalogue, so each process needs a
    // catalogue of its own.
    for (const PluginProcess& process : opened.processes)
        PrintSaved(ReadPresetCatalogue(process, kCatalogueChannels, kCatalogueRate), process.name, namesOnly);
    return ListedOutcome();
}

int ShowPreset(const ToolOptions& options, const QuietProcess& opened, const PresetCatalogue& catalogue)
{
    ToolOptions chosen = options;
    // The name given to the preset command is put where --preset would have put it, so
    // ChosenPayload looks it up as an ordinary choice. The copy is needed because the options are
    // const.
    chosen.preset = options.presetName;
    std::vector<uint8_t> payload;
    std::string error, text;
    if (!ChosenPayload(chosen, opened.process->name, catalogue, payload, error))
        return Fail(error);
    PayloadText(catalogue, payload, text);
    // The table can be dereferenced because RunPresetCommand has already turned away a process
    // that has none.
    const ParameterTable& table = *FindParameterTable(opened.process->name.c_str());
    // The label follows the order of the lookup, in which numbers and built-in names come before
    // saved ones: "3" is labelled built-in.
    std::printf("%s preset '%s' (%s), as stored:\n", table.title, options.presetName.c_str(),
                IsPresetNumber(options.presetName) || IsBuiltinName(catalogue, options.presetName) ? "built-in"
                                                                                                   : "saved");
    PrintNamedValues(table, payload);
    std::printf("settings: %s\n", text.c_str());
    return kExitSuccess;
}

// Tests the name first, then works out the payload, checks its ranges and writes it as text; the
// store is changed only by the last call. A new check belongs before that call, so that a refusal
// leaves the store as it was.
int SavePreset(const ToolOptions& options, const QuietProcess& opened, const PresetCatalogue& catalogue)
{
    const std::string& name = options.presetName;
    const std::string& process = opened.process->name;
    if (!IsStorableName(name))
        return Fail("a preset name cannot be empty or longer than 127 characters, start or end with a blank, start "
                    "with [ or #, or hold = or a line break",
                    kExitUsage);
    // Stands before the test of --force, so that option cannot get a built-in name accepted.
    if (IsBuiltinName(catalogue, name))
        return Fail("'" + name + "' is a built-in preset of " + process + ": choose another name", kExitUsage);
    const std::vector<std::string> saved = SavedNames(catalogue);
    // Compared letter by letter, unlike the built-in names: with "Warm" saved, "warm" does not
    // count as existing.
    const bool exists = std::find(saved.begin(), saved.end(), name) != saved.end();
    // Answers kExitFailure and not kExitUsage, since the command was well formed and only the
    // state of the store stands against it.
    if (exists && !options.force)
        return Fail(process + " already has a preset called '" + name + "': give --force to replace it");
    std::vector<uint8_t> payload;
    std::string error, text;
    // The new preset's values come from the same options as those of a run. A wrong choice is a
    // usage error, as are values out of range below.
    if (!ChosenPayload(options, process, catalogue, payload, error))
        return Fail(error, kExitUsage);
    if (!InsideRanges(*FindParameterTable(process.c_str()), payload, error))
        return Fail(error, kExitUsage);
    if (!PayloadText(catalogue, payload, text))
        return Fail(process + ": the settings cannot be written in their text form");
    // Zero is the store's answer for success. An existing preset is replaced by this same call, so
    // `exists` matters afterwards only for the word printed.
    if (OdUi_SavePreset(catalogue.storeKey.c_str(), catalogue.processId, name.c_str(), text.c_str()) != 0)
        return Fail(StoreFailure("nothing saved"));
    std::printf("%s '%s' for %s: %s\n", exists ? "replaced" : "saved", name.c_str(), process.c_str(), text.c_str());
    return kExitSuccess;
}

int DeletePreset(const ToolOptions& options, const QuietProcess& opened, const PresetCatalogue& catalogue)
{
    const std::string& name = options.presetName;
    const std::vector<std::string> saved = SavedNames(catalogue);
    // Saved names are searched before built-in ones, so a saved preset that shares a built-in's
    // name can still be deleted. Only a name that is not saved gets one of the two refusals: usage
    // for a built-in, failure for an unknown name.
    if (std::find(saved.begin(), saved.end(), name) == saved.end()) {
        if (IsBuiltinName(catalogue, name))
            return Fail("'" + name + "' is a built-in preset of " + opened.process->name + " and cannot be deleted",
                        kExitUsage);
        return Fail(opened.process->name + " has no saved preset called '" + name + "'");
    }
    if (OdUi_DeletePreset(catalogue.storeKey.c_str(), catalogue.processId, name.c_str()) != 0)
        return Fail(StoreFailure("nothing deleted"));
    std::printf("deleted '%s' of %s\n", name.c_str(), opened.process->name.c_str());
    return kExitSuccess;
}

}  // namespace

// Opens the plug-in for one process, then carries out the action. A listing without a process name
// goes through all the processes in the plug-in's table; every other path needs a process that has
// a parameter table.
int RunPresetCommand(const ToolOptions& options)
{
    std::string error;
    QuietProcess opened;
    const bool allProcesses = options.presetAction == PresetAction::List && options.process.empty();
    ToolOptions lookup = options;
    if (allProcesses)
        lookup.process = "parametric";  // any process opens the plug-in; all are listed
    // OpenQuietProcess's own status is passed on, so the exit code keeps the difference it makes
    // between kinds of failure.
    if (const int status = OpenQuietProcess(lookup, kCatalogueChannels, kCatalogueRate, opened, error);
        status != kExitSuccess)
        return Fail(error, status);
    if (allProcesses)
        return ListPresets(opened, options.namesOnly);
    // ShowPreset and SavePreset dereference the table without a test, so this check has to come
    // before the switch.
    if (!FindParameterTable(opened.process->name.c_str()))
        return Fail("preset knows parametric, graphic and paragraphic, not '" + options.process + "'", kExitUsage);
    const PresetCatalogue catalogue = ReadPresetCatalogue(*opened.process, kCatalogueChannels, kCatalogueRate);
    switch (options.presetAction) {
    case PresetAction::List:
        PrintSaved(catalogue, "", options.namesOnly);
        return ListedOutcome();
    case PresetAction::Show:
        return ShowPreset(options, opened, catalogue);
    case PresetAction::Save:
        return SavePreset(options, opened, catalogue);
    case PresetAction::Delete:
        return DeletePreset(options, opened, catalogue);
    }
    // Each case above returns, so this is reached only when presetAction holds none of the four
    // values.
    return kExitFailure;
}
