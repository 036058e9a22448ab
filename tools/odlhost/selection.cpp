#include "selection.h"

int32_t FrameAtColumn(int32_t x, int32_t width, int32_t frames)
{
    if (frames <= 0 || width <= 0 || x <= 0)
        return 0;
    if (x >= width)
        return frames - 1;
    return static_cast<int32_t>(static_cast<int64_t>(x) * frames / width);
}

int32_t ColumnOfFrame(int32_t frame, int32_t width, int32_t frames)
{
    if (frames <= 0 || width <= 0)
        return 0;
    // The smallest x with x * frames / width >= frame.
    return static_cast<int32_t>((static_cast<int64_t>(frame) * width + frames - 1) / frames);
}

uint32_t ChannelSelectOf(ChannelChoice choice, int32_t channelCount)
{
    if (channelCount != 2)
        return 0;
    switch (choice) {
    case ChannelChoice::Left:
        return 0;
    case ChannelChoice::Right:
        return 1;
    default:
        return 2;
    }
}

bool ChannelChosen(ChannelChoice choice, int32_t channelCount, int32_t channel)
{
    const uint32_t select = ChannelSelectOf(choice, channelCount);
    return select == 2 || select == static_cast<uint32_t>(channel);
}
