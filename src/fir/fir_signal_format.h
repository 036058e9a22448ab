// The signal an FIR design is made for, as both FIR processes derive it from a sound.
#pragma once

#include <stdint.h>

#include "design/design_request.h"

// Mono for every channel count but 2; the rate as the design's float.
inline SignalFormat FirSignalFormat(uint32_t sampleRate, uint32_t channelCount)
{
    return SignalFormat{channelCount != 2 ? 1 : 0, static_cast<float>(sampleRate)};
}
