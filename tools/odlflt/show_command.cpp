// odlflt show: the settings as a run at a rate uses them, by name, after the dialog's rules and
// the normalisation for that rate; their text form; and what the filter will be.
#include <cstdio>
#include <cstring>

#include "builtin_presets.h"
#include "chosen_settings.h"
#include "design/design_codes.h"
#include "fir/fir_pipeline.h"
#include "dialog_settings.h"
#include "graphic/graphic_settings.h"
#include "parameter_text.h"
#include "payload_design.h"
#include "quiet_process.h"
#include "tool_commands.h"
#include "plugin/process_parameters.h"

namespace {

// A stereo sound at the most common rate, unless --rate says otherwise.
constexpr int32_t kShownChannels = 2;
constexpr uint32_t kShownRate = 44100;

int Fail(const std::string& message, int status = kExitFailure)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return status;
}

// Copies the bytes because the payload is a plain byte vector. Word 3 is bytes 12 to 15, so the
// payload must hold at least (word + 1) * 4 bytes; nothing here checks that.
int32_t WordAt(const std::vector<uint8_t>& payload, uint32_t word)
{
    int32_t value = 0;
    std::memcpy(&value, payload.data() + size_t{word} * 4, 4);
    return value;
}

// What the rate does to a control beyond its value: a Graphic band it drops.
std::string RateNote(const std::string& process, const ParameterSpec& control, uint32_t rate)
{
    // The byte offset of the band levels turned into a count of 32-bit words. A control at
    // firstBand + 3 is band index 3; the comparison below keeps earlier controls from wrapping the
    // unsigned subtraction.
    const uint32_t firstBand = offsetof(GraphicSettings, bandLevel) / 4;
    if (process == "graphic" && control.payloadWord >= firstBand &&
        !GraphicBandAvailable(static_cast<int>(control.payloadWord - firstBand), rate))
        return "dropped: too close to half of " + std::to_string(rate) + " Hz";
    return "";
}

// Both payloads are read at the same word offsets, so they must have the same layout and size; the
// caller compares the sizes first.
void PrintValues(const ParameterTable& table, const std::vector<uint8_t>& typed, const std::vector<uint8_t>& used,
                 uint32_t rate)
{
    // The name column is at least 4 wide and grows to the longest name, so that the values line
    // up.
    size_t width = 4;
    for (uint32_t k = 0; k < table.controlCount; ++k)
        width = std::max(width, std::strlen(table.controls[k].name));
    for (uint32_t k = 0; k < table.controlCount; ++k) {
        const ParameterSpec& control = table.controls[k];
        const int32_t value = WordAt(used, control.payloadWord);
        const int32_t asTyped = WordAt(typed, control.payloadWord);
        std::string note = RateNote(table.process, control, rate);
        // A value that was moved replaces the note about the rate, so a line carries at most one
        // note.
        if (asTyped != value)
            note = "was " + FormatParameterValue(control, asTyped) + ", moved by the dialog's rules for " +
                   std::to_string(rate) + " Hz";
        std::printf("  %-*s  %s%s%s\n", static_cast<int>(width), control.name,
                    FormatParameterValue(control, value).c_str(), note.empty() ? "" : "   (",
                    note.empty() ? "" : (note + ")").c_str());
    }
}

// Designs the filter for the accepted settings just to learn its length, then releases the kernel.
// Nothing is filtered.
int PrintFirFilter(const QuietProcess& opened, const std::vector<uint8_t>& used, uint32_t rate)
{
    FirKernel* kernel = nullptr;
    const int32_t designed = DesignForPayload(opened.process->name, used, rate, kShownChannels, &kernel);
    if (designed == PAYLOAD_NOT_DESIGNABLE)
        return Fail(opened.process->name + ": the dialog's settings are not of the size this tool knows");
    // A refused design is still an answer to what the filter will be, so it goes to standard
    // output and the command succeeds.
    if (designed != 0) {
        std::printf("filter:   none; a run is refused (code %d): %s\n", designed,
                    DesignRefusalText(opened.plugin, designed).c_str());
        return kExitSuccess;
    }
    // Read before the release, after which the kernel must not be used.
    const int32_t taps = kernel->tapCount;
    ReleaseKernel(&kernel);
    // The tap counts in these texts are written out, so they have to be changed together with
    // DIRECT_CONVOLUTION_MAX_TAPS.
    std::printf("filter:   FIR of %d taps, applied by %s\n", taps,
                taps <= DIRECT_CONVOLUTION_MAX_TAPS ? "direct convolution (up to 127 taps)"
                                                    : "FFT block convolution (128 taps and more)");
    return kExitSuccess;
}

// The sections the Paragraphic EQ runs: a band with a gain, a shelf that is on with a gain.
void PrintParagraphicFilter(const ParameterTable& table, const std::vector<uint8_t>& used)
{
    std::string sections;
    int count = 0;
    // The lookup is used without a null test, so each name asked for below must be in the table.
    auto value = [&](const char* name) { return WordAt(used, FindParameter(table, name)->payloadWord); };
    for (int band = 1; band <= 4; ++band) {
        const std::string name = "band" + std::to_string(band);
        if (value((name + ".gain").c_str()) != 0) {
            // The count is tested before it goes up, so the first section gets no comma: bands 1
            // and 3 give "band1, band3" and a count of 2.
            sections += (count++ ? ", " : "") + name;
        }
    }
    for (const char* shelf : {"lowshelf", "highshelf"}) {
        // A shelf has a switch of its own besides its gain, and both must be nonzero for it to
        // count.
        if (value(shelf) != 0 && value((std::string(shelf) + ".gain").c_str()) != 0)
            sections += (count++ ? ", " : "") + std::string(shelf);
    }
    // A dry value of -250 is shown as off; any other value counts as mixed in.
    std::printf("filter:   %d second-order section%s%s%s; dry path %s\n", count, count == 1 ? "" : "s",
                count ? ": " : "", sections.c_str(), value("dry") == -250 ? "off" : "mixed in");
}

}  // namespace

int RunShowCommand(const ToolOptions& options)
{
    // Looked up before the plug-in is opened, so an unknown name is refused without loading it.
    const ParameterTable* table = FindParameterTable(options.process.c_str());
    if (!table)
        return Fail("show knows parametric, graphic and paragraphic, not '" + options.process + "'", kExitUsage);
    std::string error;
    const uint32_t rate = options.rate.value_or(kShownRate);
    QuietProcess opened;
    if (const int status = OpenQuietProcess(options, kShownChannels, rate, opened, error); status != kExitSuccess)
        return Fail(error, status);
    const PresetCatalogue catalogue = ReadPresetCatalogue(*opened.process, kShownChannels, rate);
    std::vector<uint8_t> typed, used;
    // `typed` holds the choice as it was given and `used` what the dialog accepted for this rate;
    // the table of values marks where the two differ.
    if (!ChosenPayload(options, opened.process->name, catalogue, typed, error) ||
        !AcceptedSettings(options, *opened.process, kShownChannels, rate, used, error))
        return Fail(error, kExitUsage);
    std::string text;
    // The size test also protects the printing below, which reads both payloads at the same
    // offsets.
    if (used.size() != typed.size() || !PayloadText(catalogue, used, text))
        return Fail(opened.process->name + ": the dialog's settings cannot be written in their text form");

    std::printf("%s at %u Hz, %s:\n", table->title, rate, DescribeChoice(options).c_str());
    PrintValues(*table, typed, used, rate);
    std::printf("settings: %s\n", text.c_str());
    // The FIR processes need a design to know their length; for the remaining one the sections can
    // be read from the settings alone.
    if (IsFirProcess(opened.process->name))
        return PrintFirFilter(opened, used, rate);
    PrintParagraphicFilter(*table, used);
    return kExitSuccess;
}
