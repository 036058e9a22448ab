// The three-word record the plug-in hands to the host's AddUndoOperation.
#pragma once

#include <stdint.h>

struct UndoRequest {
    int32_t operation;  // 1 on the first call, 0 on the second, the caller's code on the third
    int32_t first;      // first frame times channelCount (third call only)
    int32_t count;      // frames times channelCount (third call only)
};
