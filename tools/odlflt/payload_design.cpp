#include "payload_design.h"

#include <cstdio>

#include "fir/fir_outcome.h"
#include "fir/fir_pipeline.h"
#include "abi/host_user.h"
#include "glue/plugin_progress.h"
#include "plugin/process_modules.h"

namespace {

// The descriptor's core of a FIR process, or null.
const ProcessCore* FirCore(const std::string& process)
{
    const ProcessCore* core = FindProcessCore(process.c_str());
    return core && core->firRequest ? core : nullptr;
}

// The design request the process itself would make from the dialog's payload for this sound;
// false for a process that designs no FIR kernel or a payload not of its size.
bool BuildRequest(const std::string& process, std::vector<uint8_t> payload, uint32_t rate, int32_t channels,
                  FilterDesignSpec& spec, SignalFormat& format)
{
    const ProcessCore* core = FirCore(process);
    if (!core || payload.size() != core->payloadSize)
        return false;
    const uint32_t channelSelect = channels == 2 ? 2 : 0;  // what the host selects by default
    core->normalise(rate, payload.data());
    core->firRequest(payload.data(), rate, static_cast<uint32_t>(channels), channelSelect, &spec, &format);
    return true;
}

}  // namespace

bool IsFirProcess(const std::string& process)
{
    return FirCore(process) != nullptr;
}

std::string FirProcessNames()
{
    std::vector<std::string> names;
    for (const ProcessCore* core : kProcessCores.cores)
        if (core->firRequest)
            names.push_back(core->name);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

int32_t DesignForPayload(const std::string& process, const std::vector<uint8_t>& payload, uint32_t rate,
                         int32_t channels, FirKernel** kernel)
{
    FilterDesignSpec spec{};
    SignalFormat format{};
    if (!BuildRequest(process, payload, rate, channels, spec, format))
        return PAYLOAD_NOT_DESIGNABLE;
    ProgressPrepare(nullptr, &gProgressRecord, 0, 0, 0);
    const int32_t designed = DesignFirKernel(&spec, format, kernel);  // as RunFirProcess designs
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
