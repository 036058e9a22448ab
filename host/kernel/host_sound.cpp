// In-memory sounds and the EditContext records the host builds for them.
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <new>
#include <unordered_map>

#include "host_sound_internal.h"

namespace {

// The host's record is longer than the part a process knows; the tail stays the host's.
constexpr size_t kContextTailBytes = 32;
constexpr size_t kContextBytes = sizeof(EditContext) + kContextTailBytes;

std::unordered_map<const EditContext*, OdHostSound*>& Registry()
{
    static std::unordered_map<const EditContext*, OdHostSound*> registry;
    return registry;
}

int32_t ByteCount(const OdHostSound& sound)
{
    return static_cast<int32_t>(sound.samples.size() * sizeof(int16_t));
}

bool FitsBytePositions(int32_t channels, int32_t frames)
{
    return static_cast<int64_t>(frames) * channels * 2 <= std::numeric_limits<int32_t>::max();
}

void FillContext(OdHostSound& sound)
{
    EditContext* ctx = sound.context;
    ctx->sampleRate = sound.sampleRate;
    ctx->channelCount = static_cast<uint32_t>(sound.channels);
    ctx->channelSelect = sound.channels == 2 ? 2 : 0;
    ctx->selStart = 0;
    ctx->selEnd = sound.frames - 1;
}

// The store starts as silence without being written: samples given are its first touch.
bool FillSamples(OdHostSound& sound, const int16_t* samples)
{
    if (!sound.samples.resize(static_cast<size_t>(sound.frames) * sound.channels))
        return false;
    if (samples != nullptr && !sound.samples.empty())
        memcpy(sound.samples.data(), samples, sound.samples.size() * sizeof(int16_t));
    return true;
}

OdHostSound* NewSound(int32_t channels, uint32_t sampleRate, int32_t frames, const int16_t* samples)
{
    try {
        auto* sound = new OdHostSound{channels, sampleRate, frames, {}, nullptr, nullptr};
        sound->context = static_cast<EditContext*>(calloc(1, kContextBytes));
        if (sound->context == nullptr || !FillSamples(*sound, samples)) {
            free(sound->context);
            delete sound;
            return nullptr;
        }
        return sound;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void SetCache(EditContext* ctx, uint8_t* data, int32_t first, int32_t last)
{
    ctx->cacheData = data;
    ctx->cacheFirst = first;
    ctx->cacheLast = last;
    ctx->cacheDirty = 0;
}

// Marks the bytes of one field a process may read or write.
template <typename Field>
void MarkField(bool* processBytes, const EditContext& ctx, const Field& field)
{
    const size_t offset = reinterpret_cast<const uint8_t*>(&field) - reinterpret_cast<const uint8_t*>(&ctx);
    for (size_t i = 0; i < sizeof(Field); ++i)
        processBytes[offset + i] = true;
}

}  // namespace

namespace odl_kernel {

OdHostSound* FindSound(const EditContext* context)
{
    auto it = Registry().find(context);
    return it == Registry().end() ? nullptr : it->second;
}

int32_t SampleIndex(const OdHostSound& sound, int32_t frame, int32_t channel)
{
    if (frame < 0 || frame >= sound.frames || channel < 0 || channel >= sound.channels)
        return -1;
    return frame * sound.channels + channel;
}

}  // namespace odl_kernel

extern "C" {

OdHostSound* OdHostSound_Create(int32_t channels, uint32_t sampleRate, int32_t frames, const int16_t* samples)
{
    if ((channels != 1 && channels != 2) || sampleRate == 0 || frames < 0 || !FitsBytePositions(channels, frames))
        return nullptr;
    OdHostSound* sound = NewSound(channels, sampleRate, frames, samples);
    if (sound == nullptr)
        return nullptr;
    FillContext(*sound);
    OdHostSound_CacheWholeSound(sound);
    Registry()[sound->context] = sound;
    return sound;
}

void OdHostSound_Destroy(OdHostSound* sound)
{
    if (sound == nullptr)
        return;
    OdHostSound_Destroy(sound->preview);
    odl_kernel::DetachStreams(sound);
    odl_kernel::ForgetUndoEntries(sound);
    Registry().erase(sound->context);
    free(sound->context);
    delete sound;
}

int32_t OdHostSound_Resize(OdHostSound* sound, int32_t frames)
{
    if (frames < 0 || !FitsBytePositions(sound->channels, frames) ||
        !sound->samples.resize(static_cast<size_t>(frames) * sound->channels))
        return -1;
    sound->frames = frames;
    sound->context->selStart = 0;
    sound->context->selEnd = frames - 1;
    OdHostSound_CacheWholeSound(sound);
    return 0;
}

int32_t OdHostSound_Channels(const OdHostSound* sound)
{
    return sound->channels;
}

uint32_t OdHostSound_SampleRate(const OdHostSound* sound)
{
    return sound->sampleRate;
}

int32_t OdHostSound_Frames(const OdHostSound* sound)
{
    return sound->frames;
}

int16_t* OdHostSound_Data(OdHostSound* sound)
{
    return sound->samples.empty() ? nullptr : sound->samples.data();
}

int32_t OdHostSound_GetSample(const OdHostSound* sound, int32_t frame, int32_t channel)
{
    const int32_t index = odl_kernel::SampleIndex(*sound, frame, channel);
    return index < 0 ? 0 : sound->samples[index];
}

void OdHostSound_SetSample(OdHostSound* sound, int32_t frame, int32_t channel, int32_t value)
{
    const int32_t index = odl_kernel::SampleIndex(*sound, frame, channel);
    if (index >= 0)
        sound->samples[index] = odl_kernel::ClampToSample(value);
}

EditContext* OdHostSound_Context(OdHostSound* sound)
{
    return sound->context;
}

OdHostSound* OdHostSound_FromContext(const EditContext* context)
{
    return odl_kernel::FindSound(context);
}

void OdHostSound_SetSelection(OdHostSound* sound, int32_t selStart, int32_t selEnd)
{
    sound->context->selStart = selStart;
    sound->context->selEnd = selEnd;
}

void OdHostSound_SetChannelSelect(OdHostSound* sound, uint32_t channelSelect)
{
    sound->context->channelSelect = channelSelect;
}

void OdHostSound_SetCallFlags(OdHostSound* sound, uint32_t callFlags)
{
    sound->context->callFlags = callFlags;
}

void OdHostSound_SetWindow(OdHostSound* sound, HWND window)
{
    sound->context->window = window;
}

int32_t OdHostSound_SetCacheWindow(OdHostSound* sound, int32_t firstByte, int32_t lastByte)
{
    const int64_t first = firstByte;
    const int64_t last = lastByte;
    if (first < 0 || last + 2 > ByteCount(*sound) || last < first - 2)
        return -1;
    auto* bytes = reinterpret_cast<uint8_t*>(sound->samples.data());
    SetCache(sound->context, bytes + first, firstByte, lastByte);
    return 0;
}

void OdHostSound_CacheWholeSound(OdHostSound* sound)
{
    auto* bytes = reinterpret_cast<uint8_t*>(sound->samples.data());
    SetCache(sound->context, bytes, 0, ByteCount(*sound) - 2);
}

void OdHostSound_CacheOff(OdHostSound* sound)
{
    // No byte position p >= 0 satisfies p <= -1, and p - 0 < 0 rules out the negative ones.
    SetCache(sound->context, nullptr, 0, -1);
}

EditContext* OdHostSound_PreparePreview(OdHostSound* sound)
{
    if (sound->preview == nullptr) {
        sound->preview = OdHostSound_Create(sound->channels, sound->sampleRate, sound->frames, nullptr);
        if (sound->preview == nullptr)
            return nullptr;
    }
    OdHostSound* preview = sound->preview;
    if (!preview->samples.copyFrom(sound->samples))
        return nullptr;
    const EditContext* from = sound->context;
    EditContext* to = preview->context;
    to->window = from->window;
    to->channelSelect = from->channelSelect;
    to->selStart = from->selStart;
    to->selEnd = from->selEnd;
    to->callFlags = from->callFlags;
    to->resultFlags = 0;
    OdHostSound_CacheWholeSound(preview);
    return to;
}

OdHostSound* OdHostSound_Preview(OdHostSound* sound)
{
    return sound->preview;
}

int32_t OdHostSound_HostBytesUntouched(const EditContext* context)
{
    if (odl_kernel::FindSound(context) == nullptr)
        return 0;
    bool processBytes[kContextBytes] = {};
    const EditContext& c = *context;
    MarkField(processBytes, c, c.window);
    MarkField(processBytes, c, c.sampleRate);
    MarkField(processBytes, c, c.channelCount);
    MarkField(processBytes, c, c.channelSelect);
    MarkField(processBytes, c, c.selStart);
    MarkField(processBytes, c, c.selEnd);
    MarkField(processBytes, c, c.callFlags);
    MarkField(processBytes, c, c.resultFlags);
    MarkField(processBytes, c, c.cacheData);
    MarkField(processBytes, c, c.cacheFirst);
    MarkField(processBytes, c, c.cacheLast);
    MarkField(processBytes, c, c.cacheDirty);
    const auto* bytes = reinterpret_cast<const uint8_t*>(context);
    for (size_t i = 0; i < kContextBytes; ++i) {
        if (!processBytes[i] && bytes[i] != 0)
            return 0;
    }
    return 1;
}

}  // extern "C"
