// Sounds and the EditContext records the host builds for them.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>

#include "host_sound_internal.h"
#include "kernel_state.h"

namespace {

// The host's record is longer than the part a process knows; the tail stays the host's.
constexpr size_t kContextTailBytes = 32;
constexpr size_t kContextBytes = sizeof(EditContext) + kContextTailBytes;

std::unordered_map<const EditContext*, OdHostSound*>& Registry()
{
    static std::unordered_map<const EditContext*, OdHostSound*> registry;
    return registry;
}

int64_t ByteCount(const OdHostSound& sound)
{
    return static_cast<int64_t>(sound.samples.Size() * sizeof(int16_t));
}

// The samples that a 32-bit byte position reaches: a cache window lies among them, and the
// samples beyond are served by the sample calls alone.
constexpr size_t kPositionedSamples = size_t{1} << 30;

// The byte position of the last of `samples` samples from `first` (the one before `first` for
// none): below 2^31 for every window PositionedFrom allows.
int32_t LastBytePosition(size_t first, size_t samples)
{
    return static_cast<int32_t>(static_cast<int64_t>(first + samples) * 2 - 2);
}

// Up to `samples` samples from `first` that a cache window can hold.
size_t PositionedFrom(size_t first, size_t samples)
{
    return first >= kPositionedSamples ? 0 : std::min(samples, kPositionedSamples - first);
}

odl_store::StoreFailure gLastFailure = odl_store::StoreFailure::None;

bool Failed(const odl_kernel::SampleStore& store)
{
    gLastFailure = store.LastFailure();
    return false;
}

bool InsideStore(const OdHostSound& sound, int32_t first, int32_t count)
{
    return first >= 0 && count >= 0 && static_cast<size_t>(first) + static_cast<size_t>(count) <= sound.samples.Size();
}

bool FitsSampleIndices(int32_t channels, int32_t frames)
{
    return static_cast<int64_t>(frames) * channels <= std::numeric_limits<int32_t>::max();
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

// Where a new sound's samples are kept: the store's own choice, or a file of the caller's.
struct StorePlace {
    int fd = -1;
    int64_t offset = 0;
};

bool PlaceStore(odl_kernel::SampleStore& store, const StorePlace& place)
{
#if !defined(_WIN32)
    if (place.fd >= 0)
        return place.offset >= 0 && store.PlaceInFile(place.fd, static_cast<uint64_t>(place.offset));
#endif
    return place.fd < 0;
}

// The store starts as silence without being written: samples given are its first touch.
bool FillSamples(OdHostSound& sound, const int16_t* samples, const StorePlace& place)
{
    odl_kernel::SampleStore& store = sound.samples;
    if (!PlaceStore(store, place) || !store.Resize(static_cast<size_t>(sound.frames) * sound.channels))
        return Failed(store);
    return samples == nullptr || store.Write(0, store.Size(), samples) || Failed(store);
}

OdHostSound* NewSound(int32_t channels, uint32_t sampleRate, int32_t frames, const int16_t* samples,
                      const StorePlace& place)
{
    try {
        auto* sound = new OdHostSound{channels, sampleRate, frames, {}, nullptr, nullptr, false, {}};
        sound->context = static_cast<EditContext*>(calloc(1, kContextBytes));
        if (sound->context == nullptr || !FillSamples(*sound, samples, place)) {
            free(sound->context);
            delete sound;
            return nullptr;
        }
        return sound;
    } catch (const std::bad_alloc&) {
        gLastFailure = odl_store::StoreFailure::NoMemory;
        return nullptr;
    }
}

OdHostSound* CreateSound(int32_t channels, uint32_t sampleRate, int32_t frames, const int16_t* samples,
                         const StorePlace& place)
{
    if ((channels != 1 && channels != 2) || sampleRate == 0 || frames < 0 || !FitsSampleIndices(channels, frames))
        return nullptr;
    OdHostSound* sound = NewSound(channels, sampleRate, frames, samples, place);
    if (sound == nullptr)
        return nullptr;
    FillContext(*sound);
    OdHostSound_CacheWholeSound(sound);
    Registry()[sound->context] = sound;
    return sound;
}

// A process's window on disk is made present and writable at once (one call in place of a fault
// at the first touch of every page) when memory has room for it twice over; beyond, its pages
// come as they are touched, so that they can go again.
void PrefaultWindow(const odl_kernel::SampleStore& store, size_t first, size_t samples)
{
    if (samples * sizeof(int16_t) <= odl_store::AvailableMemoryBytes() / 2)
        store.Prefault(first, samples);
}

void SetCache(OdHostSound* sound, uint8_t* data, int32_t first, int32_t last)
{
    sound->cacheOnFirstAccess = false;
    EditContext* ctx = sound->context;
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

void PlaceWindowOnFirstAccess(OdHostSound& sound)
{
    if (sound.cacheOnFirstAccess)
        OdHostSound_CacheSelection(&sound);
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
    return CreateSound(channels, sampleRate, frames, samples, StorePlace{});
}

#if !defined(_WIN32)
OdHostSound* OdHostSound_CreateInFile(int32_t channels, uint32_t sampleRate, int32_t frames, int fd, int64_t offset)
{
    if (fd < 0 || offset < 0)
        return nullptr;
    return CreateSound(channels, sampleRate, frames, nullptr, StorePlace{fd, offset});
}
#endif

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
    if (frames < 0 || !FitsSampleIndices(sound->channels, frames))
        return -1;
    if (!sound->samples.Resize(static_cast<size_t>(frames) * sound->channels)) {
        Failed(sound->samples);
        return -1;
    }
    sound->frames = frames;
    sound->context->selStart = 0;
    sound->context->selEnd = frames - 1;
    OdHostSound_CacheWholeSound(sound);
    return 0;
}

void OdHostSound_SetName(OdHostSound* sound, const char* name)
{
    sound->name = name != nullptr ? name : "";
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
    return sound->samples.Data();
}

int32_t OdHostSound_ReadSamples(const OdHostSound* sound, int32_t first, int32_t count, int16_t* values)
{
    if (!InsideStore(*sound, first, count))
        return -1;
    return sound->samples.Read(static_cast<size_t>(first), static_cast<size_t>(count), values) ? 0 : -1;
}

int32_t OdHostSound_WriteSamples(OdHostSound* sound, int32_t first, int32_t count, const int16_t* values)
{
    if (!InsideStore(*sound, first, count))
        return -1;
    if (!sound->samples.Write(static_cast<size_t>(first), static_cast<size_t>(count), values))
        return Failed(sound->samples), -1;
    return 0;
}

int32_t OdHostSound_OnDisk(const OdHostSound* sound)
{
    return sound->samples.OnDisk() ? 1 : 0;
}

int32_t OdHostSound_LastStoreFailure(void)
{
    switch (gLastFailure) {
    case odl_store::StoreFailure::NoMemory:
        return OD_STORE_NO_MEMORY;
    case odl_store::StoreFailure::NoRoom:
        return OD_STORE_NO_ROOM;
    default:
        return 0;
    }
}

const char* OdHostSound_StoreFolder(void)
{
    return odl_store::StoreFolder();
}

int32_t OdHostSound_GetSample(const OdHostSound* sound, int32_t frame, int32_t channel)
{
    const int32_t index = odl_kernel::SampleIndex(*sound, frame, channel);
    return index < 0 ? 0 : sound->samples.Get(static_cast<size_t>(index));
}

void OdHostSound_SetSample(OdHostSound* sound, int32_t frame, int32_t channel, int32_t value)
{
    const int32_t index = odl_kernel::SampleIndex(*sound, frame, channel);
    if (index >= 0)
        sound->samples.Set(static_cast<size_t>(index), odl_kernel::ClampToSample(value));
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
    // The samples the window's bytes touch; an empty window needs none of them.
    const size_t firstSample = static_cast<size_t>(first / 2);
    const size_t samples = last < first ? 0 : static_cast<size_t>((last + 1) / 2 + 1) - firstSample;
    int16_t* view = samples == 0 ? nullptr : sound->samples.View(firstSample, samples);
    if (samples != 0 && view == nullptr)
        return -1;
    auto* bytes = reinterpret_cast<uint8_t*>(view);
    SetCache(sound, bytes == nullptr ? nullptr : bytes + (first - 2 * static_cast<int64_t>(firstSample)), firstByte,
             lastByte);
    return 0;
}

void OdHostSound_CacheWholeSound(OdHostSound* sound)
{
    size_t samples = PositionedFrom(0, sound->samples.Size());
    auto* bytes = reinterpret_cast<uint8_t*>(sound->samples.ViewUpTo(0, samples));
    SetCache(sound, bytes, 0, LastBytePosition(0, samples));
}

void OdHostSound_CacheSelection(OdHostSound* sound)
{
    odl_kernel::State().callSoundName = sound->name;
    const EditContext* ctx = sound->context;
    const int64_t firstFrame = std::max<int64_t>(ctx->selStart, 0);
    const int64_t endFrame = std::min<int64_t>(static_cast<int64_t>(ctx->selEnd) + 1, sound->frames);
    if (endFrame <= firstFrame) {
        OdHostSound_CacheOff(sound);
        return;
    }
    const size_t first = static_cast<size_t>(firstFrame) * sound->channels;
    size_t samples = PositionedFrom(first, static_cast<size_t>(endFrame - firstFrame) * sound->channels);
    if (samples == 0) {
        OdHostSound_CacheOff(sound);
        return;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(sound->samples.ViewUpTo(first, samples));
    PrefaultWindow(sound->samples, first, samples);
    const int32_t firstByte = static_cast<int32_t>(first * sizeof(int16_t));
    SetCache(sound, bytes, firstByte, LastBytePosition(first, samples));
}

void OdHostSound_CacheSelectionOnFirstAccess(OdHostSound* sound)
{
    OdHostSound_CacheOff(sound);
    // The call is this sound's from now on, window or not: its low-memory notice names it.
    odl_kernel::State().callSoundName = sound->name;
    sound->cacheOnFirstAccess = true;
}

void OdHostSound_CacheOff(OdHostSound* sound)
{
    // No byte position p >= 0 satisfies p <= -1, and p - 0 < 0 rules out the negative ones.
    SetCache(sound, nullptr, 0, -1);
    sound->samples.CloseViews();
}

EditContext* OdHostSound_PreparePreview(OdHostSound* sound)
{
    if (sound->preview == nullptr) {
        sound->preview = OdHostSound_Create(sound->channels, sound->sampleRate, sound->frames, nullptr);
        if (sound->preview == nullptr)
            return nullptr;
    }
    OdHostSound* preview = sound->preview;
    if (!preview->samples.CopyFrom(sound->samples))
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
