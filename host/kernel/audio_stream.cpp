// Audio streams over a sound: block-wise reading and writing of interleaved 16-bit frames.
//
// A stream owns one buffer of a block of frames of every channel, handed out at opening; reads
// and writes of up to a block move frames between any caller's buffer and the sound at the
// stream's position, which they advance. Every call is logged, and a test can stage a failure
// or a short transfer at the nth read or write.
#include <string.h>

#include <algorithm>
#include <new>
#include <unordered_set>

#include "host_sound_internal.h"
#include "kernel_state.h"

struct OdAudioStream {
    OdHostSound* sound;  // null once the sound is destroyed
    int32_t mode;
    int32_t position;
    int32_t blockFrames;
    std::vector<int16_t> buffer;
};

namespace {

using odl_kernel::State;

const int32_t kStreamBits = 16;

std::unordered_set<OdAudioStream*>& OpenStreams()
{
    static std::unordered_set<OdAudioStream*> streams;
    return streams;
}

bool IsOpen(OdAudioStream* stream)
{
    return OpenStreams().count(stream) != 0;
}

int32_t Log(int32_t kind, OdAudioStream* stream, int32_t position, int32_t frames, int32_t done, int32_t result)
{
    State().streamLog.push_back(OdStreamCall{kind, stream, position, frames, done, result});
    return result;
}

// A staged fault of the call just counted: its code, or 0 with the largest transfer allowed.
int32_t StagedFault(const odl_kernel::StreamFault& fault, int32_t callNumber, int32_t& limit)
{
    if (fault.nth == 0 || fault.nth != callNumber)
        return 0;
    if (fault.code != 0)
        return fault.code;
    limit = std::min(limit, fault.shortFrames);
    return 0;
}

int32_t CheckTransfer(OdAudioStream* stream, const void* buffer, int32_t frames)
{
    if (!IsOpen(stream))
        return ODL_STREAM_BAD_HANDLE;
    if (stream->sound == nullptr)
        return ODL_STREAM_NO_SOUND;
    if (buffer == nullptr || frames < 0 || frames > stream->blockFrames)
        return ODL_STREAM_BAD_ARGUMENT;
    return 0;
}

// Frames a transfer of `frames` can move at the stream's position, within the sound and `limit`.
int32_t FramesToMove(const OdAudioStream& stream, int32_t frames, int32_t limit)
{
    const int32_t left = stream.sound->frames - stream.position;
    return std::max(0, std::min({frames, left, limit}));
}

size_t SampleAt(const OdAudioStream& stream)
{
    return static_cast<size_t>(stream.position) * stream.sound->channels;
}

int32_t Transfer(int32_t kind, OdAudioStream* stream, void* buffer, int32_t frames, int32_t* framesDone)
{
    const int32_t position = IsOpen(stream) ? stream->position : 0;
    if (framesDone != nullptr)
        *framesDone = 0;
    if (const int32_t invalid = CheckTransfer(stream, buffer, frames))
        return Log(kind, stream, position, frames, 0, invalid);
    if (kind == ODL_STREAM_WRITE && stream->mode == ODL_STREAM_MODE_READ)
        return Log(kind, stream, position, frames, 0, ODL_STREAM_READ_ONLY);

    const bool reading = kind == ODL_STREAM_READ;
    const int32_t callNumber = reading ? ++State().streamReads : ++State().streamWrites;
    int32_t limit = frames;
    if (const int32_t code = StagedFault(reading ? State().readFault : State().writeFault, callNumber, limit))
        return Log(kind, stream, position, frames, 0, code);

    // Straight between the buffer and the store: a stream maps nothing of the sound.
    const int32_t n = FramesToMove(*stream, frames, limit);
    const size_t samples = static_cast<size_t>(n) * stream->sound->channels;
    odl_kernel::SampleStore& store = stream->sound->samples;
    const bool moved = reading ? store.Read(SampleAt(*stream), samples, static_cast<int16_t*>(buffer))
                               : store.Write(SampleAt(*stream), samples, static_cast<const int16_t*>(buffer));
    if (!moved)
        return Log(kind, stream, position, frames, 0, ODL_STREAM_IO_FAILED);
    stream->position += n;
    if (framesDone != nullptr)
        *framesDone = n;
    return Log(kind, stream, position, frames, n, 0);
}

int32_t OpenStream(OdAudioStream** stream, EditContext* ctx, int32_t bits, int32_t mode, void** buffer,
                   int32_t bufferCount)
{
    if (State().streamOpenFailure != 0)
        return State().streamOpenFailure;
    if (stream == nullptr || buffer == nullptr || bits != kStreamBits || bufferCount != 1 ||
        (mode != ODL_STREAM_MODE_READ && mode != ODL_STREAM_MODE_READ_WRITE))
        return ODL_STREAM_BAD_ARGUMENT;
    OdHostSound* sound = odl_kernel::FindSound(ctx);
    if (sound == nullptr)
        return ODL_STREAM_NO_SOUND;
    const int32_t blockFrames = State().streamBlockFrames;
    try {
        auto* opened = new OdAudioStream{sound, mode, 0, blockFrames, {}};
        opened->buffer.assign(static_cast<size_t>(blockFrames) * sound->channels, 0);
        OpenStreams().insert(opened);
        *stream = opened;
        *buffer = opened->buffer.data();
    } catch (const std::bad_alloc&) {
        return ODL_STREAM_NO_MEMORY;
    }
    State().streamsOpened += 1;
    return 0;
}

int32_t MetricOf(const OdAudioStream& stream, int32_t metric)
{
    switch (metric) {
    case ODL_STREAM_METRIC_FRAMES:
        return stream.sound != nullptr ? stream.sound->frames : 0;
    case ODL_STREAM_METRIC_CHANNELS:
        return stream.sound != nullptr ? stream.sound->channels : 0;
    case ODL_STREAM_METRIC_BLOCK:
        return stream.blockFrames;
    case ODL_STREAM_METRIC_POSITION:
        return stream.position;
    default:
        return ODL_STREAM_BAD_ARGUMENT;
    }
}

int64_t SeekTarget(const OdAudioStream& stream, int32_t frame, int32_t origin)
{
    switch (origin) {
    case 0:
        return frame;
    case 1:
        return static_cast<int64_t>(stream.position) + frame;
    case 2:
        return static_cast<int64_t>(stream.sound->frames) + frame;
    default:
        return -1;
    }
}

}  // namespace

namespace odl_kernel {

void DetachStreams(const OdHostSound* sound)
{
    for (OdAudioStream* stream : OpenStreams()) {
        if (stream->sound == sound)
            stream->sound = nullptr;
    }
}

}  // namespace odl_kernel

extern "C" {

int32_t ODLAPI OdAudioStream_OpenBuffers(OdAudioStream** stream, EditContext* ctx, int32_t bits, int32_t reserved1,
                                         int32_t reserved2, int32_t mode, void** buffer, int32_t bufferCount,
                                         int32_t reserved3)
{
    const int32_t result = OpenStream(stream, ctx, bits, mode, buffer, bufferCount);
    return Log(ODL_STREAM_OPEN, result == 0 ? *stream : nullptr, 0, 0, 0, result);
}

int32_t ODLAPI OdAudioStream_GetMetric(OdAudioStream* stream, int32_t metric)
{
    if (!IsOpen(stream))
        return Log(ODL_STREAM_METRIC, stream, 0, metric, 0, ODL_STREAM_BAD_HANDLE);
    const int32_t value = MetricOf(*stream, metric);
    Log(ODL_STREAM_METRIC, stream, stream->position, metric, value, 0);
    return value;
}

int32_t ODLAPI OdAudioStream_Seek(OdAudioStream* stream, int32_t frame, int32_t origin, int32_t* position)
{
    if (!IsOpen(stream))
        return Log(ODL_STREAM_SEEK, stream, 0, frame, 0, ODL_STREAM_BAD_HANDLE);
    const int32_t before = stream->position;
    if (stream->sound == nullptr)
        return Log(ODL_STREAM_SEEK, stream, before, frame, before, ODL_STREAM_NO_SOUND);
    const int64_t target = SeekTarget(*stream, frame, origin);
    if (target < 0 || target > stream->sound->frames)
        return Log(ODL_STREAM_SEEK, stream, before, frame, before, ODL_STREAM_BAD_POSITION);
    stream->position = static_cast<int32_t>(target);
    if (position != nullptr)
        *position = stream->position;
    return Log(ODL_STREAM_SEEK, stream, before, frame, stream->position, 0);
}

int32_t ODLAPI OdAudioStream_Read(OdAudioStream* stream, void* buffer, int32_t frames, int32_t* framesRead)
{
    return Transfer(ODL_STREAM_READ, stream, buffer, frames, framesRead);
}

int32_t ODLAPI OdAudioStream_Write(OdAudioStream* stream, const void* buffer, int32_t frames, int32_t* framesWritten)
{
    return Transfer(ODL_STREAM_WRITE, stream, const_cast<void*>(buffer), frames, framesWritten);
}

int32_t ODLAPI OdAudioStream_Close(OdAudioStream* stream)
{
    if (!IsOpen(stream))
        return Log(ODL_STREAM_CLOSE, stream, 0, 0, 0, ODL_STREAM_BAD_HANDLE);
    Log(ODL_STREAM_CLOSE, stream, stream->position, 0, 0, 0);
    OpenStreams().erase(stream);
    delete stream;
    State().streamsClosed += 1;
    return 0;
}

void OdScript_SetStreamBlockFrames(int32_t frames)
{
    State().streamBlockFrames = std::max(1, frames);
}

void OdScript_FailStreamOpen(int32_t code)
{
    State().streamOpenFailure = code;
}

void OdScript_FailStreamRead(int32_t nth, int32_t code)
{
    State().readFault = odl_kernel::StreamFault{code != 0 ? nth : 0, code, 0};
}

void OdScript_ShortStreamRead(int32_t nth, int32_t frames)
{
    State().readFault = odl_kernel::StreamFault{nth, 0, std::max(0, frames)};
}

void OdScript_FailStreamWrite(int32_t nth, int32_t code)
{
    State().writeFault = odl_kernel::StreamFault{code != 0 ? nth : 0, code, 0};
}

void OdScript_ShortStreamWrite(int32_t nth, int32_t frames)
{
    State().writeFault = odl_kernel::StreamFault{nth, 0, std::max(0, frames)};
}

int32_t OdScript_StreamsOpened(void)
{
    return State().streamsOpened;
}

int32_t OdScript_StreamsClosed(void)
{
    return State().streamsClosed;
}

int32_t OdScript_StreamCallCount(void)
{
    return static_cast<int32_t>(State().streamLog.size());
}

int32_t OdScript_StreamCallAt(int32_t index, OdStreamCall* call)
{
    if (index < 0 || index >= OdScript_StreamCallCount() || call == nullptr)
        return -1;
    *call = State().streamLog[index];
    return 0;
}

}  // extern "C"
