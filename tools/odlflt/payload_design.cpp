#include "payload_design.h"

#include <cstdio>
#include <cstring>

#include "design/design_filter.h"
#include "fir/fir_outcome.h"
#include "fir/fir_pipeline.h"
#include "graphic/graphic_request.h"
#include "glue/host_design_progress.h"
#include "abi/host_user.h"
#include "parametric/parametric_request.h"
#include "glue/plugin_progress.h"

namespace {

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

}  // namespace

bool IsFirProcess(const std::string& process)
{
    return process == "parametric" || process == "graphic";
}

int32_t DesignForPayload(const std::string& process, const std::vector<uint8_t>& payload, uint32_t rate,
                         int32_t channels, FirKernel** kernel)
{
    FilterDesignSpec spec{};
    SignalFormat format{};
    if (!BuildRequest(process, payload, rate, channels, spec, format))
        return PAYLOAD_NOT_DESIGNABLE;
    spec.passRippleDb = FIR_PASS_RIPPLE_DB;  // as RunFirProcess asks
    ProgressPrepare(nullptr, &gProgressRecord, 0, 0, 0);
    BindHostDesignProgress();
    const int32_t designed = DesignFilter(&spec, format, kernel);
    ProgressUnprepare(&gProgressRecord);
    return designed;
}

std::string DesignRefusalText(const PluginLibrary& plugin, int32_t code)
{
    std::string text = plugin.LoadText(static_cast<uint32_t>(code));
    if (!text.empty() && code > 0)
        return text.substr(0, FIR_REFUSAL_TEXT_CAPACITY - 1);
    char fallback[FIR_REFUSAL_TEXT_CAPACITY];
    std::snprintf(fallback, sizeof fallback, FIR_UNDESIGNABLE_FORMAT, code);
    return fallback;
}
