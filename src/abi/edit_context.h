// The host's record for one process call: the sound, the selection and the sample cache window.
#pragma once

#include <windows.h>

#include "odl_abi.h"

// Field order and widths follow the host's byte table; the reserved gaps are the host's bytes.
// In the 32-bit build every offset is asserted below. The record extends at least to byte 2016.
struct EditContext {
    uint32_t hostReserved0;
    HWND window;  // 4: owner of the preset dialog
    uint8_t hostReserved1[32];
    uint32_t sampleRate;    // 40
    uint32_t channelCount;  // 44: 1 mono; other values are treated as stereo by addressing
    uint8_t hostReserved2[160];
    uint32_t channelSelect;  // 208: 0 first, 1 second, 2 both
    int32_t selStart;        // 212: first frame of the selection
    int32_t selEnd;          // 216: last frame, inclusive
    uint8_t hostReserved3[184];
    uint32_t callFlags;    // 404: bit 0 marks the preset dialog request
    uint32_t resultFlags;  // 408: written by the process before it returns
    uint8_t hostReserved4[1584];
    uint8_t* cacheData;  // 1996: the host's window of cached sample bytes
    uint32_t hostReserved5;
    int32_t cacheFirst;  // 2004: byte position of cacheData[0]
    int32_t cacheLast;   // 2008: largest byte position the cache may serve
    int32_t cacheDirty;  // 2012: set to 1 whenever the plug-in writes into the cache
};

ODL_WIN32_OFFSET(EditContext, window, 4);
ODL_WIN32_OFFSET(EditContext, sampleRate, 40);
ODL_WIN32_OFFSET(EditContext, channelCount, 44);
ODL_WIN32_OFFSET(EditContext, channelSelect, 208);
ODL_WIN32_OFFSET(EditContext, selStart, 212);
ODL_WIN32_OFFSET(EditContext, selEnd, 216);
ODL_WIN32_OFFSET(EditContext, callFlags, 404);
ODL_WIN32_OFFSET(EditContext, resultFlags, 408);
ODL_WIN32_OFFSET(EditContext, cacheData, 1996);
ODL_WIN32_OFFSET(EditContext, cacheFirst, 2004);
ODL_WIN32_OFFSET(EditContext, cacheLast, 2008);
ODL_WIN32_OFFSET(EditContext, cacheDirty, 2012);
ODL_WIN32_SIZE(EditContext, 2016);

// Byte position of frame `frame`, channel `channel` in the sound data: 2i in mono, 4i + 2c otherwise.
// Past 2 GiB of samples the position wraps to a negative one, which no cache window serves: it is
// computed unsigned so that the wrap is the defined one, never an overflow the optimiser may assume
// away.
inline int32_t SampleBytePosition(const EditContext* ctx, int32_t frame, int32_t channel)
{
    const uint32_t at = static_cast<uint32_t>(frame);
    const uint32_t position = ctx->channelCount == 1 ? 2u * at : 4u * at + 2u * static_cast<uint32_t>(channel);
    return static_cast<int32_t>(position);
}
