/*
 * Binds a host's port pointers to an EqEffect. Connect stores the pointers, Activate and Run read
 * the control values through them afresh, and Report writes latency and status back after each.
 */
#include "eq_instance.h"

EqInstance::EqInstance(EqPluginKind kind, uint32_t sampleRate)
    : view_(EqProcessViewOf(kind.process)), ports_(EqPortsOf(kind)), effect_(kind.process, sampleRate, kind.channels)
{
}

void EqInstance::Connect(uint32_t port, void* data)
{
    // Each test relies on the ones before it having failed. In stereo, ports 0 and 1 are inputs, 2
    // and 3 outputs, and port 5 is controls_[1]; an index past the status port is ignored.
    const int32_t p = static_cast<int32_t>(port);
    if (p < ports_.channels)
        in_[p] = static_cast<const float*>(data);
    else if (p < 2 * ports_.channels)
        out_[p - ports_.channels] = static_cast<float*>(data);
    else if (p < ports_.precision)
        controls_[p - ports_.firstControl] = static_cast<const float*>(data);
    else if (p == ports_.precision)
        precision_ = static_cast<const float*>(data);
    else if (p == ports_.latency)
        latency_ = static_cast<float*>(data);
    else if (p == ports_.status)
        status_ = static_cast<float*>(data);
}

void EqInstance::Activate()
{
    if (ControlsConnected())
        effect_.Prepare(Wanted());
    else
        effect_.Restart();
    Report();
}

void EqInstance::Run(uint32_t frames)
{
    effect_.Run(Wanted(), in_, out_, static_cast<int32_t>(frames));
    // Reported after the run, since a crossfade that ends within it changes the playing filter.
    Report();
}

void EqInstance::Report()
{
    if (latency_)
        *latency_ = static_cast<float>(effect_.Latency());
    if (status_)
        *status_ = static_cast<float>(effect_.Status());
}

bool EqInstance::ControlsConnected() const
{
    for (int32_t k = 0; k < ports_.controlCount; ++k)
        if (!controls_[k])
            return false;
    return precision_ != nullptr;
}

EqSettings EqInstance::Wanted() const
{
    return EqSettingsFromPorts(view_, controls_, precision_);
}
