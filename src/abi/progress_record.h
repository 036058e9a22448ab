// The one record every progress call of the plug-in passes to the host.
#pragma once

#include <stdint.h>

#include "odl_abi.h"

// 332 bytes. The host owns everything but the word at byte 328, which holds the position last
// passed to ProgressUpdateEx (the host stores it there when the user cancels; the undo callback
// reads it and the Remez design stores its own position there before each update).
struct ProgressRecord {
    uint8_t hostData[328];
    int32_t lastPosition;
};

ODL_WIN32_OFFSET(ProgressRecord, lastPosition, 328);
static_assert(sizeof(ProgressRecord) == 332, "ProgressRecord is 332 bytes in every build");
static_assert(offsetof(ProgressRecord, lastPosition) == 328, "the position word sits at byte 328");
