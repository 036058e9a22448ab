#include "command_line.h"

#include <limits>

#include "analysis_options.h"
#include "batch_options.h"

namespace {

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
struct OptionReader {
    explicit OptionReader(const std::vector<std::string>& arguments) : args(arguments) {}

    const std::vector<std::string>& args;
    size_t index = 1;  // args[0] is the command
    std::string error;

    bool AtEnd() const { return index >= args.size(); }

    bool Value(const std::string& name, const std::string& inlineValue, bool hasInline, std::string& out)
    {
        if (hasInline) {
            out = inlineValue;
        } else if (index + 1 < args.size()) {
            out = args[++index];
        } else {
            error = name + " needs a value";
            return false;
        }
        return true;
    }
};

bool ParseFrame(const std::string& name, const std::string& text, std::optional<int32_t>& out, std::string& error)
{
    bool digitsOnly = !text.empty() && text.size() <= 10;
    for (char c : text)
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    if (!digitsOnly || std::stoll(text) > std::numeric_limits<int32_t>::max()) {
        error = name + " wants a frame number (0 or more), not '" + text + "'";
        return false;
    }
    out = static_cast<int32_t>(std::stoll(text));
    return true;
}

bool ParseChannel(const std::string& text, ChannelChoice& out, std::string& error)
{
    if (text == "left")
        out = ChannelChoice::Left;
    else if (text == "right")
        out = ChannelChoice::Right;
    else if (text == "both")
        out = ChannelChoice::Both;
    else {
        error = "--channel wants left, right or both, not '" + text + "'";
        return false;
    }
    return true;
}

bool ParseCommandWord(const std::string& word, ToolCommand& command, std::string& error)
{
    if (word == "list")
        command = ToolCommand::List;
    else if (word == "run")
        command = ToolCommand::Run;
    else if (word == "view")
        command = ToolCommand::View;
    else if (word == "taps")
        command = ToolCommand::Taps;
    else if (word == "response")
        command = ToolCommand::Response;
    else if (word == "params")
        command = ToolCommand::Params;
    else if (word == "show")
        command = ToolCommand::Show;
    else if (word == "preset")
        command = ToolCommand::Preset;
    else if (word == "--version")
        command = ToolCommand::Version;
    else if (word == "help" || word == "--help" || word == "-h")
        command = ToolCommand::Help;
    else {
        error = "unknown command '" + word + "' (try: odlflt help)";
        return false;
    }
    return true;
}

// One option at reader.index; false with reader.error set when it is wrong.
bool ParseOption(OptionReader& reader, ToolOptions& options)
{
    const std::string& arg = reader.args[reader.index];
    size_t equals = arg.find('=');
    bool hasInline = arg.rfind("--", 0) == 0 && equals != std::string::npos;
    std::string name = hasInline ? arg.substr(0, equals) : arg;
    std::string inlineValue = hasInline ? arg.substr(equals + 1) : std::string();
    bool isRun = options.command == ToolCommand::Run;
    std::string text;

    auto noValueAllowed = [&] {
        if (hasInline)
            reader.error = name + " takes no value";
        return !hasInline;
    };

    if (name == "--quiet" && isRun) {
        options.quiet = true;
        return noValueAllowed();
    }
    // list, params and preset list: names alone, one a line, for scripts and completion.
    if (name == "--names" && (options.command == ToolCommand::List || options.command == ToolCommand::Params ||
                              options.command == ToolCommand::Preset)) {
        options.namesOnly = true;
        return noValueAllowed();
    }
    if (name == "--markdown" && options.command == ToolCommand::Params) {
        options.markdown = true;
        return noValueAllowed();
    }
    if (name == "--force" && options.command == ToolCommand::Preset) {
        options.force = true;
        return noValueAllowed();
    }
    const bool choosesSettings = name == "--preset" || name == "--settings";
    // view takes the output and the settings choice of run, and nothing else.
    bool viewTakes = options.command == ToolCommand::View && (name == "-o" || name == "--output" || choosesSettings);
    // show takes the settings choice and the rate; preset save the settings choice.
    bool showTakes = options.command == ToolCommand::Show && (choosesSettings || name == "--rate");
    bool presetTakes = options.command == ToolCommand::Preset && choosesSettings;
    bool analysisTakes = IsAnalysisOption(options.command, name);
    if (showTakes && name == "--rate")
        return reader.Value(name, inlineValue, hasInline, text) &&
               ParseAnalysisValue(name, text, options, reader.error);
    if (!isRun && !viewTakes && !analysisTakes && !showTakes && !presetTakes) {
        reader.error = "unknown option " + name + " for this command";
        return false;
    }
    if (name == "-o" || name == "--output") {
        if (!reader.Value(name, inlineValue, hasInline, options.output))
            return false;
        if (options.output.empty())
            reader.error = name + " needs a file name";
        return !options.output.empty();
    }
    if (analysisTakes && (name == "--rate" || name == "--channels"))
        return reader.Value(name, inlineValue, hasInline, text) &&
               ParseAnalysisValue(name, text, options, reader.error);
    if (name == "--start" || name == "--end") {
        auto& frame = name == "--start" ? options.start : options.end;
        return reader.Value(name, inlineValue, hasInline, text) && ParseFrame(name, text, frame, reader.error);
    }
    if (name == "--channel")
        return reader.Value(name, inlineValue, hasInline, text) && ParseChannel(text, options.channel, reader.error);
    if (name == "--preset" || name == "--settings") {
        if (!reader.Value(name, inlineValue, hasInline, text))
            return false;
        (name == "--preset" ? options.preset : options.settings) = text;
        return true;
    }
    if (IsBatchOption(name))
        return reader.Value(name, inlineValue, hasInline, text) && ParseBatchValue(name, text, options, reader.error);
    reader.error = "unknown option " + name;
    return false;
}

bool CheckRunOptions(const ToolOptions& options, std::string& error)
{
    if (options.process.empty())
        error = "run needs a PROCESS, an input file and -o OUT";
    else if (!options.outputDir.empty())
        CheckBatchOptions(options, error);
    else if (options.input.empty())
        error = "run needs an input file after the process name";
    else if (options.output.empty())
        error = "run needs -o OUT, the file to write";
    else if (options.jobs)
        error = "--jobs goes with --output-dir DIR, not with -o";
    if (!error.empty())
        return false;
    if (options.preset && options.settings)
        error = "--preset and --settings both choose the settings: give one of them";
    else if (options.start && options.end && *options.start > *options.end)
        error = "--start " + std::to_string(*options.start) + " lies after --end " + std::to_string(*options.end);
    return error.empty();
}

bool CheckViewOptions(const ToolOptions& options, std::string& error)
{
    if (options.process.empty())
        error = "view needs a PROCESS and -o FILE.png";
    else if (options.output.empty())
        error = "view needs -o FILE.png, the picture to write";
    else if (options.preset && options.settings)
        error = "--preset and --settings both choose the settings: give one of them";
    return error.empty();
}

// The commands whose settings can be typed by name after the options.
bool TakesTypedSettings(ToolCommand command)
{
    return command == ToolCommand::Run || command == ToolCommand::View || IsAnalysisCommand(command) ||
           command == ToolCommand::Show || command == ToolCommand::Preset;
}

// Moves the NAME=VALUE words out of the positional arguments, keeping their order.
void SplitOffAssignments(std::vector<std::string>& positional, std::vector<std::string>& assignments)
{
    std::vector<std::string> kept;
    for (const std::string& word : positional)
        (LooksLikeAssignment(word) ? assignments : kept).push_back(word);
    positional.swap(kept);
}

bool ParsePresetAction(const std::string& word, PresetAction& action)
{
    static const std::pair<const char*, PresetAction> kActions[] = {{"list", PresetAction::List},
                                                                    {"show", PresetAction::Show},
                                                                    {"save", PresetAction::Save},
                                                                    {"delete", PresetAction::Delete}};
    for (const auto& [name, value] : kActions) {
        if (word == name) {
            action = value;
            return true;
        }
    }
    return false;
}

// How many plain words the command takes after its name (run's are counted by its checks).
size_t PositionalCount(ToolCommand command, const std::vector<std::string>& positional)
{
    switch (command) {
    case ToolCommand::Run:
        return 2;
    case ToolCommand::View:
    case ToolCommand::Taps:
    case ToolCommand::Response:
    case ToolCommand::Params:
    case ToolCommand::Show:
    case ToolCommand::Help:
        return 1;
    case ToolCommand::Preset:
        return !positional.empty() && positional[0] == "list" ? 2 : 3;
    default:
        return 0;
    }
}

bool CheckPresetOptions(const std::vector<std::string>& positional, ToolOptions& options, std::string& error)
{
    if (positional.empty() || !ParsePresetAction(positional[0], options.presetAction)) {
        error = "preset wants list, show, save or delete" +
                (positional.empty() ? std::string() : ", not '" + positional[0] + "'");
        return false;
    }
    const bool list = options.presetAction == PresetAction::List;
    const bool save = options.presetAction == PresetAction::Save;
    if (positional.size() > 1)
        options.process = positional[1];
    if (positional.size() > 2)
        options.presetName = positional[2];
    if (!list && positional.size() < 3)
        error = "preset " + positional[0] + " needs a PROCESS and a preset NAME";
    else if (!save && (options.preset || options.settings || !options.typedSettings.empty()))
        error = "only preset save takes settings (--preset, --settings, NAME=VALUE)";
    else if (!save && options.force)
        error = "--force goes with preset save";
    else if (!list && options.namesOnly)
        error = "--names goes with preset list";
    else if (options.preset && options.settings)
        error = "--preset and --settings both choose the settings: give one of them";
    return error.empty();
}

// params, show, preset and help: their process and checks.
bool ReadSettingsCommand(const std::vector<std::string>& positional, ToolOptions& options, std::string& error)
{
    switch (options.command) {
    case ToolCommand::Params:
    case ToolCommand::Show:
        if (positional.empty()) {
            error = std::string(options.command == ToolCommand::Show ? "show" : "params") + " needs a PROCESS";
            return false;
        }
        options.process = positional[0];
        if (options.preset && options.settings)
            error = "--preset and --settings both choose the settings: give one of them";
        return error.empty();
    case ToolCommand::Help:
        if (!positional.empty())
            options.process = positional[0];
        return true;
    case ToolCommand::Preset:
        return CheckPresetOptions(positional, options, error);
    default:
        return true;
    }
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine parsed;
    ToolOptions& options = parsed.options;
    if (args.empty()) {
        parsed.error = "no command given (try: odlflt help)";
        return parsed;
    }
    if (!ParseCommandWord(args[0], options.command, parsed.error))
        return parsed;

    OptionReader reader(args);
    std::vector<std::string> positional;
    for (; !reader.AtEnd(); ++reader.index) {
        const std::string& arg = reader.args[reader.index];
        if (arg.size() > 1 && arg[0] == '-') {
            if (!ParseOption(reader, options)) {
                parsed.error = reader.error;
                return parsed;
            }
        } else {
            positional.push_back(arg);
        }
    }

    if (TakesTypedSettings(options.command))
        SplitOffAssignments(positional, options.typedSettings);

    // With --output-dir, run takes any number of inputs.
    bool batch = options.command == ToolCommand::Run && !options.outputDir.empty();
    size_t allowed = batch ? positional.size() : PositionalCount(options.command, positional);
    if (positional.size() > allowed) {
        parsed.error = "unexpected argument '" + positional[allowed] + "'";
        if (options.command == ToolCommand::Run)
            parsed.error += " (several inputs go with --output-dir DIR)";
        return parsed;
    }
    if (options.command == ToolCommand::Run) {
        if (positional.size() > 0)
            options.process = positional[0];
        if (positional.size() > 1)
            options.inputs.assign(positional.begin() + 1, positional.end());
        if (options.inputs.size() == 1)
            options.input = options.inputs[0];
        if (!CheckRunOptions(options, parsed.error))
            return parsed;
    }
    if (options.command == ToolCommand::View) {
        if (positional.size() > 0)
            options.process = positional[0];
        if (!CheckViewOptions(options, parsed.error))
            return parsed;
    }
    if (IsAnalysisCommand(options.command)) {
        if (positional.size() > 0)
            options.process = positional[0];
        if (!CheckAnalysisOptions(options, parsed.error))
            return parsed;
    }
    if (!ReadSettingsCommand(positional, options, parsed.error))
        return parsed;
    if (!ParseAssignments(options.process, options.typedSettings, options.assignments, parsed.error))
        return parsed;
    parsed.ok = true;
    return parsed;
}

std::string UsageText()
{
    // In the form help2man reads a synopsis from: the manual page is made from this text.
    return "Usage: odlflt list [--names]\n"
           "  or:  odlflt run PROCESS IN -o OUT [options] [NAME=VALUE...]\n"
           "  or:  odlflt run PROCESS IN... --output-dir DIR [--jobs N] [options] [NAME=VALUE...]\n"
           "  or:  odlflt view paragraphic [--preset N|NAME | --settings TEXT] [NAME=VALUE...] -o FILE.png\n"
           "  or:  odlflt taps parametric|graphic [--preset N|NAME | --settings TEXT] [NAME=VALUE...] --rate HZ\n"
           "                  [--channels 1|2]\n"
           "  or:  odlflt response PROCESS [--preset N|NAME | --settings TEXT] [NAME=VALUE...] --rate HZ\n"
           "                  -o FILE.svg|FILE.csv\n"
           "  or:  odlflt params PROCESS [--markdown | --names]\n"
           "  or:  odlflt show PROCESS [--preset N|NAME | --settings TEXT] [NAME=VALUE...] [--rate HZ]\n"
           "  or:  odlflt preset list [PROCESS] [--names]\n"
           "  or:  odlflt preset show|delete PROCESS NAME\n"
           "  or:  odlflt preset save PROCESS NAME [--preset N|NAME | --settings TEXT] [NAME=VALUE...] [--force]\n"
           "  or:  odlflt help [PROCESS] | --version\n"
           "\n"
           "  list      the plug-in's processes, their menu entries and help texts\n"
           "            (--names: only the process names, one a line)\n"
           "  run       runs PROCESS over a selection of the sound file IN and writes OUT in\n"
           "            IN's format; IN itself is never changed. With --output-dir, each IN is\n"
           "            written to DIR under its own name, several files at once\n"
           "  view      paints the Paragraphic dialog's response sketch for the settings and\n"
           "            saves it as a PNG, enlarged four times\n"
           "  taps      the FIR kernel the process designs for the settings at that rate, one\n"
           "            float tap a line (--channels: the sound it is for, default 1)\n"
           "  response  runs PROCESS on an impulse as a run would and writes its magnitude in dB\n"
           "            over a logarithmic frequency axis: a plot (.svg) or the numbers (.csv)\n"
           "  params    the process's controls: name, unit, range, default and meaning\n"
           "            (--markdown: as a Markdown table; --names: the names alone)\n"
           "  show      the settings as a run at --rate HZ (default 44100) uses them, by name,\n"
           "            their text form, and the filter they make\n"
           "  preset    the user's saved presets, in the store the Windows frame uses: list\n"
           "            them, show one, save the settings under a name (--force replaces one\n"
           "            of that name), delete one\n"
           "  help PROCESS  the process's controls with worked examples\n"
           "\n"
           "NAME=VALUE sets one control on top of --preset or --settings (or the defaults):\n"
           "  levels in dB in steps of 0.1 (gain=-4.5, gain=+6dB), frequencies in whole hertz\n"
           "  (f1=1000, f1=1k, f1=1000Hz), widths in octaves (band1.width=1.5oct), or the\n"
           "  control's words (style=band-pass, lowshelf=on, dry=off). A value off that grid\n"
           "  or out of range is refused, never rounded. A file whose name holds '=' is given\n"
           "  with its folder (./a=b.wav).\n"
           "\n"
           "options of run:\n"
           "  --preset N|NAME     a built-in preset by number or name, or a saved one by name\n"
           "  --settings TEXT     the settings in their text form\n"
           "  --start F           first frame of the selection (default 0)\n"
           "  --end F             last frame of the selection, inclusive (default: the last)\n"
           "  --channel C         left, right or both (default both; mono: left or both)\n"
           "  --quiet             no progress bar\n"
           "  --output-dir DIR    write each IN to DIR under its name (made when missing);\n"
           "                      a file that fails is reported and the others go on\n"
           "  --jobs N            with --output-dir: files processed at once (default: the\n"
           "                      processors available)\n"
           "\n"
           "environment: ODL_PRESET_FILE names the preset store (default: odlflt/presets.txt\n"
           "in $XDG_CONFIG_HOME, else in ~/.config). ODLFLT_PLUGIN names the plug-in library\n"
           "to load instead of the one installed with the tool. Measured FFT plans are kept\n"
           "in $XDG_CACHE_HOME/odlflt (else ~/.cache/odlflt), so that only the first run of\n"
           "a length measures them.\n";
}

bool ResolveSelection(const ToolOptions& options, int32_t frames, int32_t channels, ToolSelection& selection,
                      std::string& error)
{
    if (frames <= 0) {
        error = "the sound has no frames to select";
        return false;
    }
    int32_t last = frames - 1;
    selection.selStart = options.start.value_or(0);
    selection.selEnd = options.end.value_or(last);
    if (selection.selStart > last || selection.selEnd > last) {
        error = "the selection " + std::to_string(selection.selStart) + ".." + std::to_string(selection.selEnd) +
                " runs past the last frame, " + std::to_string(last);
        return false;
    }
    if (selection.selStart > selection.selEnd) {
        error = "--start " + std::to_string(selection.selStart) + " lies after the end of the selection, " +
                std::to_string(selection.selEnd);
        return false;
    }
    switch (options.channel) {
    case ChannelChoice::Left:
        selection.channelSelect = 0;
        break;
    case ChannelChoice::Right:
        if (channels < 2) {
            error = "--channel right: the sound is mono";
            return false;
        }
        selection.channelSelect = 1;
        break;
    case ChannelChoice::Both:
        // A mono sound has one channel to select, as the host itself selects it.
        selection.channelSelect = channels < 2 ? 0 : 2;
        break;
    }
    return true;
}
