// odlflt response: the magnitude response of a process as it is applied, measured on an impulse
// run through the plug-in and written as an SVG plot or a CSV table.
#include <algorithm>
#include <cstdio>

#include "chosen_settings.h"
#include "impulse_response.h"
#include "magnitude_plot.h"
#include "odl_ui_script.h"
#include "plugin_loader.h"
#include "quiet_process.h"
#include "settings_text.h"
#include "tool_commands.h"

namespace {

constexpr double kLowestFrequency = 20.0;
constexpr int kCurvePoints = 800;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return kExitFailure;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int RunResponseCommand(const ToolOptions& options)
{
    std::string error;
    QuietProcess opened;
    if (!OpenQuietProcess(options, opened, error))
        return Fail(error);
    const PluginProcess* process = opened.process;

    const uint32_t rate = *options.rate;
    ImpulseResponse response;
    if (!MeasureImpulseResponse(options, *process, rate, response, error))
        return Fail(error + "; " + options.output + " not written");

    const double nyquist = rate / 2.0;
    const double lowest = std::min(kLowestFrequency, nyquist / 100);
    const MagnitudeCurve curve =
        SampleCurve(lowest, nyquist, kCurvePoints, [&](double f) { return MagnitudeDb(response, f); });
    const std::string title =
        process->name + " response at " + std::to_string(rate) + " Hz (" + DescribeChoice(options) + ")";
    const bool written = EndsWith(options.output, ".csv") ? WriteMagnitudeCsv(options.output, curve, error)
                                                          : WriteMagnitudeSvg(options.output, curve, title, error);
    return written ? kExitSuccess : Fail(error);
}
