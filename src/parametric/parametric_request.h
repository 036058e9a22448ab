// The Parametric settings as a design request: the same conversion for a run and for a preview.
#pragma once

#include "design/design_request.h"
#include "parametric_settings.h"

// The length divisor of the equiripple design for a payload accuracy: Low 15, Medium 4, High 1.
int32_t ParametricLengthDivisor(int32_t accuracy);

// The design style of a payload style (the two orders differ).
int32_t ParametricDesignStyle(uint32_t payloadStyle);

// Fills the parametric fields of `spec` from normalised settings for a sound of `sampleRate` and
// `channelCount` whose channels `channelSelect` are to be filtered, and the signal format. The
// band table and the grid table are left as they are: the parametric design reads neither, and
// the pipeline sets the pass-band ripple.
void BuildParametricRequest(const ParametricSettings& settings, uint32_t sampleRate, uint32_t channelCount,
                            uint32_t channelSelect, FilterDesignSpec* spec, SignalFormat* format);
