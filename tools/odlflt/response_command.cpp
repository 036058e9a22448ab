// odlflt response: the magnitude response of a process as it is applied, measured on an impulse
// run through the plug-in and written as an SVG plot or a CSV table.
#include <algorithm>
#include <cstdio>

#include "chosen_settings.h"
#include "impulse_response.h"
#include "magnitude_plot.h"
#include "odl_ui_script.h"
#include "output_file.h"
#include "output_writing.h"
#include "plugin_loader.h"
#include "quiet_process.h"
#include "settings_text.h"
#include "termination_signals.h"
#include "tool_commands.h"

namespace {

constexpr double kLowestFrequency = 20.0;
constexpr int kCurvePoints = 800;

int Fail(const std::string& message, int status = kExitFailure)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return status;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int RunResponseCommand(const ToolOptions& options)
{
    CatchTerminationSignals(options.output);
    std::string error;
    const uint32_t rate = *options.rate;
    QuietProcess opened;
    if (const int status = OpenQuietProcess(options, kResponseChannels, rate, opened, error); status != kExitSuccess)
        return Fail(error, status);
    const PluginProcess* process = opened.process;
    OutputFile output;
    if (!output.Prepare(options.output, error))
        return Fail(error);

    ImpulseResponse response;
    if (!MeasureImpulseResponse(options, opened.plugin, *process, rate, response, error))
        return Fail(error + "; " + options.output + " not written");

    const double nyquist = rate / 2.0;
    const double lowest = std::min(kLowestFrequency, nyquist / 100);
    const MagnitudeCurve curve =
        SampleCurve(lowest, nyquist, kCurvePoints, [&](double f) { return MagnitudeDb(response, f); });
    const std::string title =
        process->name + " response at " + std::to_string(rate) + " Hz (" + DescribeChoice(options) + ")";
    const bool csv = EndsWith(options.output, ".csv");
    return WriteOutputFile(options.output, output, [&](const std::string& path, std::string& writeError) {
        return csv ? WriteMagnitudeCsv(path, curve, writeError) : WriteMagnitudeSvg(path, curve, title, writeError);
    });
}
