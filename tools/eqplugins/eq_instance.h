// One plug-in instance as both plug-in interfaces see it: ports connected by index (the order of
// eq_ports.h), activation, and runs of the effect with the settings the control ports hold.
#pragma once

#include <stdint.h>

#include "eq_effect.h"
#include "eq_ports.h"

class EqInstance {
public:
    EqInstance(EqPluginKind kind, uint32_t sampleRate);
    virtual ~EqInstance() = default;

    void Connect(uint32_t port, void* data);
    // Designs for the control values when they are all connected; the first run does otherwise.
    void Activate();
    void Run(uint32_t frames);

protected:
    EqEffect& Effect() { return effect_; }
    // Writes the playing filter's latency and status to their ports.
    void Report();

private:
    bool ControlsConnected() const;
    EqSettings Wanted() const;

    const EqProcessView& view_;
    EqPortLayout ports_;
    EqEffect effect_;
    const float* in_[2] = {};
    float* out_[2] = {};
    const float* controls_[EqSettings::kMaxWords] = {};
    const float* precision_ = nullptr;
    float* latency_ = nullptr;
    float* status_ = nullptr;
};
