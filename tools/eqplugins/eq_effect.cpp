#include "eq_effect.h"

EqEffect::EqEffect(EqProcess process, uint32_t sampleRate, int32_t channels)
    : process_(process), sampleRate_(sampleRate), channels_(channels)
{
}

EqEffect::~EqEffect()
{
    Restart();
}

void EqEffect::Restart()
{
    DestroyEqFilter(active_);
    DestroyEqFilter(pending_);
    DestroyEqFilter(queued_);
    active_ = pending_ = queued_ = nullptr;
    requestOutstanding_ = false;
    framesRun_ = 0;
}

void EqEffect::Prepare(const EqSettings& settings)
{
    Restart();
    active_ = Design(settings);
    activeSettings_ = settings;
}

EqFilter* EqEffect::Design(const EqSettings& settings) const
{
    return DesignEqFilter(process_, settings, sampleRate_, channels_);
}

int32_t EqEffect::Status() const
{
    return active_ ? EqFilterStatus(active_) : 0;
}

int32_t EqEffect::Latency() const
{
    return active_ ? EqFilterLatency(active_) : 0;
}

void EqEffect::Retire(EqFilter* filter)
{
    if (filter && !(requester_ && requester_->RequestRelease(filter)))
        DestroyEqFilter(filter);
}

void EqEffect::Offer(EqFilter* filter, const EqSettings& settings)
{
    requestOutstanding_ = false;
    if (!filter)
        return;
    if (pending_ && faded_ > 0) {
        // A fade under way finishes first; the newest filter waits its turn.
        Retire(queued_);
        queued_ = filter;
        queuedSettings_ = settings;
        return;
    }
    Retire(pending_);
    pending_ = filter;
    pendingSettings_ = settings;
    settleLeft_ = EqFilterSettleFrames(filter);
    faded_ = 0;
}

void EqEffect::RequestIfNeeded(const EqSettings& wanted)
{
    const EqSettings& newest = queued_ ? queuedSettings_ : (pending_ ? pendingSettings_ : activeSettings_);
    if (wanted == newest || (requestOutstanding_ && wanted == requestedSettings_))
        return;
    if (requestOutstanding_)
        return;  // one design at a time; the answer is compared with the settings again
    if (!requester_) {
        Offer(Design(wanted), wanted);
        return;
    }
    if (requester_->RequestDesign(wanted)) {
        requestOutstanding_ = true;
        requestedSettings_ = wanted;
    }
}

void EqEffect::Run(const EqSettings& wanted, const float* const* in, float* const* out, int32_t frames)
{
    if (!active_ || (framesRun_ == 0 && wanted != activeSettings_)) {
        // Nothing has played since activation: the filter for these settings starts at once.
        Retire(active_);
        active_ = Design(wanted);
        activeSettings_ = wanted;
    } else {
        RequestIfNeeded(wanted);
    }
    for (int32_t done = 0; done < frames; done += kChunkFrames) {
        const int32_t n = frames - done < kChunkFrames ? frames - done : kChunkFrames;
        const float* chunkIn[kMaxChannels] = {};
        float* chunkOut[kMaxChannels] = {};
        for (int32_t c = 0; c < channels_; ++c) {
            chunkIn[c] = in[c] + done;
            chunkOut[c] = out[c] + done;
        }
        RunChunk(chunkIn, chunkOut, n);
    }
    framesRun_ += frames;
}

void EqEffect::RunChunk(const float* const* in, float* const* out, int32_t frames)
{
    if (!active_) {
        // Not even the record of a refusal could be had: the sound passes.
        for (int32_t c = 0; c < channels_; ++c)
            for (int32_t i = 0; i < frames; ++i)
                out[c][i] = in[c][i];
        return;
    }
    if (!pending_) {
        RunEqFilter(active_, in, out, frames);
        return;
    }
    // The new filter reads the input before the old one may write over it.
    float* pendingOut[kMaxChannels] = {pendingOutput_[0], pendingOutput_[1]};
    RunEqFilter(pending_, in, pendingOut, frames);
    RunEqFilter(active_, in, out, frames);
    Blend(out, frames);
    if (faded_ == kCrossfadeFrames)
        TakeOver();
}

// Frames of the active filter while the new one settles, then the linear crossfade to the new
// one, then the new one alone.
void EqEffect::Blend(float* const* out, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        if (settleLeft_ > 0) {
            --settleLeft_;
            continue;
        }
        if (faded_ == kCrossfadeFrames) {
            for (int32_t c = 0; c < channels_; ++c)
                out[c][i] = pendingOutput_[c][i];
            continue;
        }
        const float share = static_cast<float>(++faded_) / kCrossfadeFrames;
        for (int32_t c = 0; c < channels_; ++c)
            out[c][i] += share * (pendingOutput_[c][i] - out[c][i]);
    }
}

void EqEffect::TakeOver()
{
    Retire(active_);
    active_ = pending_;
    activeSettings_ = pendingSettings_;
    pending_ = nullptr;
    faded_ = 0;
    if (queued_) {
        EqFilter* next = queued_;
        queued_ = nullptr;
        Offer(next, queuedSettings_);
    }
}
