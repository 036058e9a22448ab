// odlflt taps: the FIR kernel a process designs, one float tap a line. The settings are what the
// process's own preset dialog accepts for the choice; the process's normalisation, its conversion
// into a design request and the design front end are the plug-in's own code.
#include <cstdio>
#include <cstring>

#include "design/design_codes.h"
#include "design/design_filter.h"
#include "fir/fir_outcome.h"
#include "graphic/graphic_presets.h"
#include "graphic/graphic_request.h"
#include "dialog_settings.h"
#include "fir/fir_pipeline.h"
#include "glue/host_design_progress.h"
#include "abi/host_user.h"
#include "odl_ui_script.h"
#include "parametric/parametric_presets.h"
#include "parametric/parametric_request.h"
#include "plugin_loader.h"
#include "quiet_process.h"
#include "glue/plugin_progress.h"
#include "settings_text.h"
#include "tool_commands.h"

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return kExitFailure;
}

// The design request the process itself would make from the dialog's payload for this sound.
bool BuildRequest(const std::string& process, const std::vector<uint8_t>& payload, uint32_t rate, int32_t channels,
                  FilterDesignSpec& spec, SignalFormat& format)
{
    const uint32_t channelSelect = channels == 2 ? 2 : 0;  // what the host selects by default
    if (process == "parametric" && payload.size() == sizeof(ParametricSettings)) {
        ParametricSettings settings;
        std::memcpy(&settings, payload.data(), sizeof settings);
        NormaliseParametric(rate, &settings);
        BuildParametricRequest(settings, rate, static_cast<uint32_t>(channels), channelSelect, &spec, &format);
        return true;
    }
    if (process == "graphic" && payload.size() == sizeof(GraphicSettings)) {
        GraphicSettings settings;
        std::memcpy(&settings, payload.data(), sizeof settings);
        NormaliseGraphic(&settings);
        BuildGraphicRequest(settings, rate, static_cast<uint32_t>(channels), channelSelect, &spec, &format);
        return true;
    }
    return false;
}

// The plug-in's text for a refused design, as its process would show it.
std::string RefusalText(const PluginLibrary& plugin, int32_t code)
{
    std::string text = plugin.LoadText(static_cast<uint32_t>(code));
    if (!text.empty() && code > 0)
        return text.substr(0, FIR_REFUSAL_TEXT_CAPACITY - 1);
    char fallback[FIR_REFUSAL_TEXT_CAPACITY];
    std::snprintf(fallback, sizeof fallback, FIR_UNDESIGNABLE_FORMAT, code);
    return fallback;
}

void PrintTaps(const FirKernel& kernel)
{
    for (int32_t i = 0; i < kernel.tapCount; ++i)
        std::printf("%.9g\n", static_cast<double>(kernel.floatTaps[i]));
}

}  // namespace

int RunTapsCommand(const ToolOptions& options)
{
    if (options.process != "parametric" && options.process != "graphic")
        return Fail("taps are designed by parametric and graphic only, not by '" + options.process + "'");
    std::string error;
    QuietProcess opened;
    if (!OpenQuietProcess(options, opened, error))
        return Fail(error);
    const PluginProcess* process = opened.process;

    const uint32_t rate = *options.rate;
    std::vector<uint8_t> payload;
    if (!AcceptedSettings(options, *process, options.channels, rate, payload, error))
        return Fail(error);
    FilterDesignSpec spec{};
    SignalFormat format{};
    if (!BuildRequest(process->name, payload, rate, options.channels, spec, format))
        return Fail(process->name + ": the dialog's settings are not of the size this tool knows");
    spec.passRippleDb = FIR_PASS_RIPPLE_DB;  // as RunFirProcess asks

    FirKernel* kernel = nullptr;
    ProgressPrepare(nullptr, &gProgressRecord, 0, 0, 0);
    BindHostDesignProgress();
    const int32_t designed = DesignFilter(&spec, format, &kernel);
    ProgressUnprepare(&gProgressRecord);
    if (designed == DESIGN_CANCELLED)
        return Fail(process->name + ": the design was cancelled");
    if (designed != 0) {
        std::fprintf(stderr, "%s\n", RefusalText(opened.plugin, designed).c_str());
        return Fail(process->name + ": the design was refused (code " + std::to_string(designed) + "); no taps");
    }
    PrintTaps(*kernel);
    ReleaseKernel(&kernel);
    return std::fflush(stdout) == 0 ? kExitSuccess : Fail("the taps could not be written");
}
