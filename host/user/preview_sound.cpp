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

extern "C" ODLUSR_API void ODLAPI OdUi_SetPreviewSeconds(int32_t seconds)
{
    SetPreviewSeconds(seconds);
}
