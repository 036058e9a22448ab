// Which channels of a sound a convolver filters, from the context's channel selection.
#pragma once

#include <stdint.h>

#include "abi/edit_context.h"

struct ProcessedChannels {
    int32_t first;  // the channel filtered with the first set of buffers
    bool both;      // channel 1 follows with the second set
};

// channelSelect 2 in a sound that is not mono: both channels, 0 first. Otherwise the selected
// channel alone; a mono sound has only channel 0, whatever the selection says.
inline ProcessedChannels ChannelsToProcess(const EditContext* ctx)
{
    if (ctx->channelCount == 1)
        return {0, false};
    if (ctx->channelSelect == 2)
        return {0, true};
    return {static_cast<int32_t>(ctx->channelSelect), false};
}
