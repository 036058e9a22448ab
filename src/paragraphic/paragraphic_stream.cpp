#include "paragraphic_stream.h"

#include "abi/host_kernel.h"
#include "abi/host_user.h"
#include "biquad_design.h"
#include "biquad_kernel.h"
#include "output_mix.h"
#include "paragraphic_settings.h"
#include "glue/undo.h"

namespace {

// The host's words for the stream this run opens: 16-bit frames, read and written in place
// through one buffer; metric 2 is the largest block one read may ask for.
constexpr int32_t kStreamBits = 16;
constexpr int32_t kStreamReadWrite = 2;
constexpr int32_t kStreamOneBuffer = 1;
constexpr int32_t kMetricBlockFrames = 2;
constexpr int32_t kSeekFromStart = 0;
constexpr int32_t kUndoOperation = 2;
// Filter state exists for the two channels a host sound can have.
constexpr int32_t kChannelsWithFilters = 2;

struct ChannelFilters {
    ChannelFilter channel[kChannelsWithFilters];
};

// Runs each selected channel of one block of interleaved frames through its own filter; both
// channels of a stereo block in one pass when both are selected.
void FilterBlock(int16_t* frames, int32_t frameCount, int32_t channelCount, uint32_t channelMask, const OutputMix& mix,
                 ChannelFilters& filters)
{
    constexpr uint32_t kBothChannels = 3;
    if (channelCount == 2 && (channelMask & kBothChannels) == kBothChannels) {
        FilterStereoFrames(frames, &mix, &filters.channel[0], &filters.channel[1], frameCount);
        return;
    }
    for (int32_t c = 0; c < channelCount && c < kChannelsWithFilters; ++c) {
        if (channelMask & (1u << c)) {
            ChannelFilter& filter = filters.channel[c];
            FilterFrames(frames + c, channelCount, &mix, filter.bands, &filter.lowShelf, &filter.highShelf, frameCount);
        }
    }
}

// The block loop over an open stream: read, filter, seek back, write over, until the selection
// is done or a cancel, a failed or short transfer stops it.
int32_t StreamSelection(OdAudioStream* stream, int16_t* buffer, int32_t blockFrames, EditContext* context,
                        ProgressRecord* progress, int32_t first, int32_t count, uint32_t channelMask,
                        const OutputMix& mix, ChannelFilters& filters)
{
    int32_t unused = 0;
    OdAudioStream_Seek(stream, first, kSeekFromStart, &unused);
    const int64_t end = static_cast<int64_t>(first) + count;
    int32_t position = first;
    while (position < end) {
        if (!ProgressUpdateEx(progress, 0, position - first, 1))
            return PROCESS_STREAM_CANCELLED;
        const int32_t wanted = end - position < blockFrames ? static_cast<int32_t>(end - position) : blockFrames;
        int32_t read = 0;
        if (const int32_t code = OdAudioStream_Read(stream, buffer, wanted, &read))
            return code;
        if (read < wanted)
            return PROCESS_SHORT_READ;
        FilterBlock(buffer, read, static_cast<int32_t>(context->channelCount), channelMask, mix, filters);
        OdAudioStream_Seek(stream, position, kSeekFromStart, &unused);
        int32_t written = 0;
        if (const int32_t code = OdAudioStream_Write(stream, buffer, read, &written))
            return code;
        if (written < read)
            return PROCESS_FAILED;
        position += written;
    }
    return PROCESS_DONE;
}

}  // namespace

int32_t ProcessParagraphicStream(EditContext* context, ProgressRecord* progress, const ParagraphicSettings* settings,
                                 int32_t first, int32_t count, uint32_t channelMask, const char* title)
{
    // An empty selection (or a reversed one, which no host hands over) changes nothing.
    if (count <= 0)
        return PROCESS_DONE;
    if (!PrepareUndo(progress, title, context, first, count, kUndoOperation))
        return PROCESS_NOTHING_CHANGED;

    // Both channels start from the same freshly designed coefficients, memories at zero.
    ChannelFilters filters;
    DesignParagraphicFilter(context, settings, &filters.channel[0]);
    filters.channel[1] = filters.channel[0];
    const OutputMix mix = ParagraphicOutputMix(*settings);

    OdAudioStream* stream = nullptr;
    void* buffer = nullptr;
    if (const int32_t code = OdAudioStream_OpenBuffers(&stream, context, kStreamBits, 0, 0, kStreamReadWrite, &buffer,
                                                       kStreamOneBuffer, 0))
        return code;
    const int32_t blockFrames = OdAudioStream_GetMetric(stream, kMetricBlockFrames);
    ProgressInitEx(0, progress, title, count);
    const int32_t result = StreamSelection(stream, static_cast<int16_t*>(buffer), blockFrames, context, progress, first,
                                           count, channelMask, mix, filters);
    ProgressEnd(progress);
    OdAudioStream_Close(stream);
    return result;
}
