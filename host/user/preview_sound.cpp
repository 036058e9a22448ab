#include "preview_sound.h"

#include <string.h>

#include <algorithm>
#include <new>

#include "odl_ui_script.h"

namespace {

int32_t gPreviewSeconds = 5;

int16_t SampleOf(const EditContext* context, OdHostSound* source, int32_t frame, int32_t channel)
{
    // A context of some other host's sound is read the way the plug-in reads it.
    if (source)
        return static_cast<int16_t>(OdHostSound_GetSample(source, frame, channel));
    return static_cast<int16_t>(GetSampleValue16(const_cast<EditContext*>(context), frame, channel, 1));
}

void PutWord(std::vector<uint8_t>* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void SetPreviewSeconds(int32_t seconds)
{
    gPreviewSeconds = std::max<int32_t>(seconds, 1);
}

OdHostSound* CopyForPreview(const EditContext* context)
{
    if (!context || context->selEnd < context->selStart || context->sampleRate == 0)
        return nullptr;
    const int32_t channels = context->channelCount == 1 ? 1 : 2;
    const int64_t selected = int64_t{context->selEnd} - context->selStart + 1;
    const int32_t frames =
        static_cast<int32_t>(std::min<int64_t>(selected, int64_t{gPreviewSeconds} * context->sampleRate));
    std::vector<int16_t> samples;
    try {
        samples.resize(static_cast<size_t>(frames) * channels);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    OdHostSound* source = OdHostSound_FromContext(context);
    for (int32_t frame = 0; frame < frames; ++frame)
        for (int32_t channel = 0; channel < channels; ++channel)
            samples[static_cast<size_t>(frame) * channels + channel] =
                SampleOf(context, source, context->selStart + frame, channel);
    OdHostSound* copy = OdHostSound_Create(channels, context->sampleRate, frames, samples.data());
    if (!copy)
        return nullptr;
    OdHostSound_SetChannelSelect(copy, context->channelSelect);
    OdHostSound_SetCallFlags(copy, context->callFlags);
    OdHostSound_SetWindow(copy, context->window);
    return copy;
}

std::vector<uint8_t> WaveFileOf(OdHostSound* sound)
{
    const uint32_t channels = static_cast<uint32_t>(OdHostSound_Channels(sound));
    const uint32_t rate = OdHostSound_SampleRate(sound);
    const uint32_t dataBytes = static_cast<uint32_t>(OdHostSound_Frames(sound)) * channels * 2;
    std::vector<uint8_t> file;
    file.reserve(44 + dataBytes);
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    PutWord(&file, 36 + dataBytes, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutWord(&file, 16, 4);
    PutWord(&file, 1, 2);  // PCM
    PutWord(&file, channels, 2);
    PutWord(&file, rate, 4);
    PutWord(&file, rate * channels * 2, 4);
    PutWord(&file, channels * 2, 2);
    PutWord(&file, 16, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    PutWord(&file, dataBytes, 4);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(OdHostSound_Data(sound));
    if (data)
        file.insert(file.end(), data, data + dataBytes);  // little-endian samples, as WAVE has them
    return file;
}

extern "C" ODLUSR_API void ODLAPI OdUi_SetPreviewSeconds(int32_t seconds)
{
    SetPreviewSeconds(seconds);
}
