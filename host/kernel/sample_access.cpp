// GetSampleValue16 and SetSampleValue16: the plug-in's way to samples outside the cache window.
// Every call is counted and logged, so that a test can tell which samples took this way.
#include <algorithm>

#include "host_sound_internal.h"
#include "kernel_state.h"

namespace {

void LogSampleCall(int32_t kind, EditContext* ctx, int32_t frame, int32_t channel, int32_t value, int32_t mode)
{
    odl_kernel::KernelState& state = odl_kernel::State();
    (kind == ODL_SAMPLE_GET ? state.sampleGets : state.sampleSets) += 1;
    if (state.sampleLog.size() < state.sampleLogLimit)
        state.sampleLog.push_back(OdSampleCall{kind, ctx, frame, channel, value, mode});
}

}  // namespace

extern "C" {

int32_t ODLAPI GetSampleValue16(EditContext* ctx, int32_t frame, int32_t channel, int32_t mode)
{
    int32_t value = 0;
    if (OdHostSound* sound = odl_kernel::FindSound(ctx)) {
        odl_kernel::PlaceWindowOnFirstAccess(*sound);
        const int32_t index = odl_kernel::SampleIndex(*sound, frame, channel);
        if (index >= 0)
            value = sound->samples.Get(static_cast<size_t>(index));
    }
    LogSampleCall(ODL_SAMPLE_GET, ctx, frame, channel, value, mode);
    return value;
}

int32_t ODLAPI SetSampleValue16(EditContext* ctx, int32_t frame, int32_t channel, int32_t value)
{
    if (OdHostSound* sound = odl_kernel::FindSound(ctx)) {
        odl_kernel::PlaceWindowOnFirstAccess(*sound);
        const int32_t index = odl_kernel::SampleIndex(*sound, frame, channel);
        if (index >= 0)
            sound->samples.Set(static_cast<size_t>(index), odl_kernel::ClampToSample(value));
    }
    LogSampleCall(ODL_SAMPLE_SET, ctx, frame, channel, value, 0);
    return 0;
}

}  // extern "C"

extern "C" {

int32_t OdScript_SampleCallCount(int32_t kind)
{
    const odl_kernel::KernelState& state = odl_kernel::State();
    const int64_t count = kind == ODL_SAMPLE_GET ? state.sampleGets : kind == ODL_SAMPLE_SET ? state.sampleSets : 0;
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

int32_t OdScript_SampleCallAt(int32_t index, OdSampleCall* call)
{
    const std::vector<OdSampleCall>& log = odl_kernel::State().sampleLog;
    if (index < 0 || static_cast<size_t>(index) >= log.size() || call == nullptr)
        return -1;
    *call = log[index];
    return 0;
}

void OdScript_SetSampleLogLimit(int32_t calls)
{
    odl_kernel::State().sampleLogLimit = static_cast<size_t>(std::clamp(calls, 0, ODL_SAMPLE_LOG_LIMIT));
}

int32_t OdScript_SampleCallsAt(int32_t kind, const EditContext* context, int32_t frame, int32_t channel)
{
    int32_t matches = 0;
    for (const OdSampleCall& call : odl_kernel::State().sampleLog) {
        if (call.kind == kind && call.context == context && call.frame == frame && call.channel == channel)
            ++matches;
    }
    return matches;
}

}  // extern "C"
