// One instance of an EQ in a host: the filter that plays, and the switch to a new one when the
// settings change. A new filter is designed off the audio thread where the host lends a worker
// (EqDesignRequester), else at the start of the next run; it runs beside the old one until its
// output has settled, and then the two are crossfaded, so that a change never clicks. The first
// design after activation takes effect at once, so that the output from activation on is the
// process's own.
#pragma once

#include <stdint.h>

#include "eq_filter.h"

// How an instance reaches a host's worker thread. Both answer false when the work could not be
// handed over; the instance then tries again (a request) or does it itself (a release).
class EqDesignRequester {
public:
    virtual ~EqDesignRequester() = default;
    // Design `settings` and hand the filter to EqEffect::Offer on the audio thread.
    virtual bool RequestDesign(const EqSettings& settings) = 0;
    // Destroy a filter that no longer plays.
    virtual bool RequestRelease(EqFilter* filter) = 0;
};

class EqEffect {
public:
    EqEffect(EqProcess process, uint32_t sampleRate, int32_t channels);
    ~EqEffect();
    EqEffect(const EqEffect&) = delete;
    EqEffect& operator=(const EqEffect&) = delete;

    // Null: every design is made in Run itself.
    void UseRequester(EqDesignRequester* requester) { requester_ = requester; }

    // Activation: every filter dropped; the next Run starts afresh. Not on the audio thread.
    void Restart();
    // Designs the first filter ahead of the first Run, when the settings are known then.
    void Prepare(const EqSettings& settings);

    // Filters `frames` frames of every channel with the filter for `wanted`, or the one playing
    // until that one is ready. Allocates nothing unless no worker is used and a design is due.
    void Run(const EqSettings& wanted, const float* const* in, float* const* out, int32_t frames);

    // A filter designed on the worker for `settings`, on the audio thread.
    void Offer(EqFilter* filter, const EqSettings& settings);

    // The playing filter's refusal code and latency (0 before the first design).
    int32_t Status() const;
    int32_t Latency() const;

    // The designer on the worker's side of a request.
    EqFilter* Design(const EqSettings& settings) const;

    static constexpr int32_t kCrossfadeFrames = 1024;

private:
    enum { kChunkFrames = 256, kMaxChannels = 2 };

    void Retire(EqFilter* filter);
    void RequestIfNeeded(const EqSettings& wanted);
    void RunChunk(const float* const* in, float* const* out, int32_t frames);
    void Blend(float* const* out, int32_t frames);
    void TakeOver();

    EqProcess process_;
    uint32_t sampleRate_;
    int32_t channels_;
    EqDesignRequester* requester_ = nullptr;

    EqFilter* active_ = nullptr;
    EqSettings activeSettings_{};
    EqFilter* pending_ = nullptr;  // settling beside the active filter, then faded in
    EqSettings pendingSettings_{};
    EqFilter* queued_ = nullptr;  // arrived during a fade: the next to settle
    EqSettings queuedSettings_{};
    bool requestOutstanding_ = false;
    EqSettings requestedSettings_{};
    int32_t settleLeft_ = 0;
    int32_t faded_ = 0;
    int64_t framesRun_ = 0;
    float pendingOutput_[kMaxChannels][kChunkFrames] = {};
};
